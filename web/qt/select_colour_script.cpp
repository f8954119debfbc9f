/*
 * Supplies one fixed script that colours the page's drop-down lists through an adopted style
 * sheet.
 */
#include "web/qt/select_colour_script.h"

namespace pelorin::browser {

QString SelectColourScript() {
    // Each refresh rebuilds every rule. For each select with at least one option carrying an
    // inline background, it records the list's computed background once, in a WeakMap, so later
    // rules are not read back as the plain colour. It targets the list by an nth-child path from
    // the root, gives the options that plain colour unless it is transparent, and gives the closed
    // list the selected option's colour or the plain one. Example: a list with a red option
    // selected shows red, and choosing an uncoloured option brings back the plain colour.
    return QStringLiteral(R"JS((function () {
  var transparent = 'rgba(0, 0, 0, 0)';
  var sheet = new CSSStyleSheet();
  var listBackground = new WeakMap();
  // A selector for exactly this element, from the root down.
  function pathTo(element) {
    var steps = [];
    for (; element.parentElement; element = element.parentElement) {
      var index = 1;
      for (var s = element.previousElementSibling; s; s = s.previousElementSibling) index++;
      steps.unshift('*:nth-child(' + index + ')');
    }
    return ':root>' + steps.join('>');
  }
  function ownColour(option) {
    return option && option.style.backgroundColor ? option.style.backgroundColor : '';
  }
  function refresh() {
    var rules = [];
    var lists = document.querySelectorAll('select');
    for (var i = 0; i < lists.length; i++) {
      var list = lists[i];
      var coloured = false;
      for (var j = 0; j < list.options.length; j++) coloured = coloured || !!ownColour(list.options[j]);
      if (!coloured) continue;
      if (!listBackground.has(list)) listBackground.set(list, getComputedStyle(list).backgroundColor);
      var plain = listBackground.get(list);
      var path = pathTo(list);
      var shown = ownColour(list.options[list.selectedIndex]) || plain;
      if (plain !== transparent) rules.push(path + ' option{background-color:' + plain + '}');
      rules.push(path + '{background-color:' + shown + '}');
    }
    sheet.replaceSync(rules.join('\n'));
  }
  refresh();
  if (document.adoptedStyleSheets.indexOf(sheet) < 0)
    document.adoptedStyleSheets = document.adoptedStyleSheets.concat([sheet]);
  document.addEventListener('change', refresh, true);
  document.addEventListener('input', refresh, true);
  // A form reset changes the selection without a change event.
  document.addEventListener('reset', function () { setTimeout(refresh, 0); }, true);
})())JS");
}

} // namespace pelorin::browser
