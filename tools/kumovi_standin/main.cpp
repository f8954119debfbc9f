// Kumovi stand-in: serves a posting page with the real markers on the
// loopback address, records what is submitted, and prints its base address.
// Every page says that it is a local test service. Options make the posting
// address fail or send the browser elsewhere, as a moved or broken service
// would.
#include "tools/kumovi_standin/standin_server.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Local stand-in for the Kumovi cluster service");
    parser.addHelpOption();
    // Port 0 lets the system choose a free port; the port actually bound is printed once Listen
    // succeeds.
    const QCommandLineOption portOption("port", "Port on 127.0.0.1 (0: any free port).", "port",
                                        "0");
    const QCommandLineOption recordOption("record", "Append each submitted form to this file.",
                                          "file");
    // The default 200 means no error; any other value from 201 to 599 makes the posting address
    // answer with the error page and that status.
    const QCommandLineOption statusOption(
        "posting-status", "Answer the posting address with this HTTP status and an error page.",
        "code", "200");
    const QCommandLineOption redirectOption(
        "posting-redirect", "Answer the posting address with a 302 to this address.", "url");
    const QCommandLineOption scriptOption(
        "posting-script-redirect",
        "Answer the posting address with a page whose script goes on to this address.", "url");
    const QCommandLineOption refreshOption(
        "posting-refresh-redirect",
        "Answer the posting address with a page whose meta refresh goes on to this address.",
        "url");
    const QCommandLineOption fileOption(
        "posting-page-file", "Serve this file's bytes (Shift_JIS) as the posting page.", "file");
    // The options are const locals that live until main returns, so the parser can refer to them
    // through every later value() call.
    for (const QCommandLineOption* option :
         {&portOption, &recordOption, &statusOption, &redirectOption, &scriptOption, &refreshOption,
          &fileOption})
        parser.addOption(*option);
    // process prints the help text, or an error for an unknown option, and then ends the program
    // itself.
    parser.process(app);

    pelorin::standin::PostingAnswer posting;
    bool statusOk = false;
    posting.status = parser.value(statusOption).toInt(&statusOk);
    // A non-number such as "abc" fails toInt and ends the program with code 2 before anything
    // listens.
    if (!statusOk || posting.status < 200 || posting.status > 599) {
        std::fprintf(stderr, "kumovi_standin: bad status\n");
        return 2;
    }
    // Each redirect stays empty unless it is given; the server tries them in the order 302,
    // script, refresh, so the first one given wins.
    posting.redirect = parser.value(redirectOption).toUtf8();
    posting.scriptRedirect = parser.value(scriptOption).toUtf8();
    posting.refreshRedirect = parser.value(refreshOption).toUtf8();
    posting.pageFile = parser.value(fileOption);

    bool portOk = false;
    const uint port = parser.value(portOption).toUInt(&portOk);
    // toUInt rejects a negative text and the range check refuses 65536 and above, so the quint16
    // cast below never truncates.
    if (!portOk || port > 65535) {
        std::fprintf(stderr, "kumovi_standin: bad port\n");
        return 2;
    }
    pelorin::standin::StandinServer server(parser.value(recordOption), posting);
    if (!server.Listen(static_cast<quint16>(port))) {
        std::fprintf(stderr, "kumovi_standin: cannot listen on 127.0.0.1:%u\n", port);
        return 1;
    }
    // Prints the bound port rather than the requested 0; the flush lets a process reading the pipe
    // see the address before exec blocks.
    std::printf("http://127.0.0.1:%u\n", static_cast<unsigned>(server.Port()));
    std::fflush(stdout);
    // The event loop serves connections until the process is stopped.
    return app.exec();
}
