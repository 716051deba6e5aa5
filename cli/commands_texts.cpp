#include "Cli.h"
#include "CliStartup.h"
#include "shell/UComon.h"
#include "texts/TextCatalogue.h"
#include "texts/ULanguage.h"

namespace {

int run_texts(CliEnv& env, QStringList args, const CliCommand& self)
{
    std::optional<QString> language;
    bool bom = false;
    while (!args.isEmpty()) {
        const QString a = args.takeFirst();
        if (a == u"--language") {
            if (args.isEmpty()) return usage_error(env.io, self, QStringLiteral("--language needs a name"));
            language = args.takeFirst();
        } else if (a.startsWith(u"--language=")) {
            language = a.mid(11);
        } else if (a == u"--bom") {
            bom = true;
        } else {
            return usage_error(env.io, self, QStringLiteral("unexpected argument %1").arg(a));
        }
    }
    CommonState state;
    TextCatalogue catalogue;
    start_headless_for_cli(env, state, catalogue, language);
    QByteArray text;
    if (bom) text += "\xEF\xBB\xBF";
    for (int i = 0; i < catalogue.count(); ++i) text += lang_line_for(i, catalogue[i]).toUtf8() + '\n';
    env.io.writeOut(text);
    return kExitOk;
}

} // namespace

void add_texts_commands(std::vector<CliCommand>& commands)
{
    CliCommand texts;
    texts.name = QStringLiteral("texts");
    texts.synopsis = QStringLiteral("texts [--language NAME] [--bom]");
    texts.help = QStringLiteral(
        "Loads the text catalogue as the tool does at start-up (the language of Cantavo.xml,\n"
        "or NAME with --language) and prints all 1200 entries in index order, one line each:\n"
        "  STR<index> = \u00B6<text>\u00B6\n"
        "The output is UTF-8 with LF line ends and is itself a language file that gives the\n"
        "same catalogue. --bom starts it with a UTF-8 byte-order mark, so the file reads\n"
        "the same on a system of any code page.");
    texts.run = [self = texts](CliEnv& env, const QStringList& args) { return run_texts(env, args, self); };
    commands.push_back(texts);
}
