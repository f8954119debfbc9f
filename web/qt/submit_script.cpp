/*
 * Builds three scripts that share spotForm(): one watches submissions of the spot form and sends
 * chosen field values to the program over a QWebChannel, one reads the callsign and frequency
 * values, and one submits the form. All three find the form the same way, as the form of the first
 * element named kCallsignFieldName, so they agree on which form is meant. Field and object names
 * are inserted as JavaScript string literals through ScriptStringLiteral.
 */
#include "web/qt/submit_script.h"

#include "web/qt/script_literal.h"

namespace pelorin::browser {
namespace {

// Finds the spot form: the form of the first input named like the callsign.
QString FindSpotForm() {
    // The first element with that name in document order. If it has no form, spotForm gives null
    // and each script gives up.
    return QStringLiteral("  function spotForm() {"
                          "    var call = document.getElementsByName(%1)[0];"
                          "    return call && call.form ? call.form : null;"
                          "  }")
        .arg(ScriptStringLiteral(QString::fromLatin1(kCallsignFieldName)));
}

} // namespace

// The window flag keeps a second run from adding a second listener. Messages sent before the
// channel is up wait in order and are flushed once the bridge object is found.
QString SpotFormWatchScript(const QString& channelObject, const QStringList& fields) {
    QStringList names;
    for (const QString& field : fields)
        names << ScriptStringLiteral(field);
    // The formdata listener ignores other forms and keeps only wanted names with string values, so
    // file entries are skipped. It skips elements of type password and keeps the first value for a
    // name that repeats. Example: with "call" wanted and entered twice, only the first value is
    // sent, along with the form's action.
    return QStringLiteral(
               "(function () {"
               "  'use strict';"
               "  if (window.pelorinSpotFormWatch) return;"
               "  window.pelorinSpotFormWatch = true;"
               "  var wanted = [%1];"
               "  var bridge = null, waiting = [];"
               "%2"
               "  function send(message) {"
               "    if (bridge) bridge.formData(message); else waiting.push(message);"
               "  }"
               "  function connect() {"
               "    if (typeof qt === 'undefined' || !qt.webChannelTransport) return;"
               "    new QWebChannel(qt.webChannelTransport, function (channel) {"
               "      bridge = channel.objects[%3];"
               "      waiting.splice(0).forEach(function (m) { bridge.formData(m); });"
               "    });"
               "  }"
               "  connect();"
               // The entry list as the engine builds it for the submission,
               // after the page's submit handlers ran.
               "  window.addEventListener('formdata', function (event) {"
               "    var form = event.target;"
               "    if (!(form instanceof HTMLFormElement) || form !== spotForm()) return;"
               "    var fields = {};"
               "    event.formData.forEach(function (value, name) {"
               "      if (wanted.indexOf(name) < 0 || typeof value !== 'string') return;"
               "      var element = form.elements.namedItem(name);"
               "      if (element && element.type === 'password') return;"
               "      if (!(name in fields)) fields[name] = value;"
               "    });"
               "    send({ action: form.action, fields: fields });"
               "  }, true);"
               "})();")
        .arg(names.join(QLatin1Char(',')), FindSpotForm(), ScriptStringLiteral(channelObject));
}

// Answers [callsign, frequency] as strings, or null without the form. An empty callsign value
// gives '', and a missing frequency field or a non-string value gives ''.
QString SpotFormValuesScript() {
    return QStringLiteral("(function () {"
                          "%1"
                          "  var form = spotForm();"
                          "  if (!form) return null;"
                          "  var freq = form.elements.namedItem(%2);"
                          "  return [form.elements.namedItem(%3).value || '',"
                          "          freq && typeof freq.value === 'string' ? freq.value : ''];"
                          "})()")
        .arg(FindSpotForm(), ScriptStringLiteral(QString::fromLatin1(kFrequencyFieldName)),
             ScriptStringLiteral(QString::fromLatin1(kCallsignFieldName)));
}

// The first enabled submit or image control in the form's element order is used as the submitter.
// requestSubmit runs validation and the submit handlers, and a submission that goes ahead fires
// formdata for the watch script. 'submitted' means only that the submission was asked for.
QString SubmitSpotFormScript() {
    return QStringLiteral("(function () {"
                          "%1"
                          "  var form = spotForm();"
                          "  if (!form) return 'noform';"
                          // The default button: the form's first submit button.
                          "  var button = null;"
                          "  for (var i = 0; i < form.elements.length && !button; ++i) {"
                          "    var e = form.elements[i];"
                          "    if ((e.type === 'submit' || e.type === 'image') && !e.disabled)"
                          "      button = e;"
                          "  }"
                          "  if (button) form.requestSubmit(button); else form.requestSubmit();"
                          "  return 'submitted';"
                          "})()")
        .arg(FindSpotForm());
}

} // namespace pelorin::browser
