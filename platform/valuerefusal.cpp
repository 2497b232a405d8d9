#include "platform/valuerefusal.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

const CaptionsWhileWriting *&innermost()
{
    thread_local const CaptionsWhileWriting *scope = nullptr;
    return scope;
}

// "for column 'Transportador' at row 1", "for column `db`.`t`.`qt` at row 1",
// "Column 'codcli' cannot be null": the column's own name, without its table.
QString columnIn(const QString &serverText)
{
    static const QRegularExpression column(uR"re([Cc]olumn\s+((?:[`'][^`']*[`']\.)*)[`']([^`']+)[`'])re"_s);
    const auto m = column.match(serverText);
    return m.hasMatch() ? m.captured(2) : QString();
}

// "Incorrect integer value: 'abc' for column ...": the value refused.
QString valueIn(const QString &serverText)
{
    static const QRegularExpression value(uR"re(value:\s*'((?:[^'\\]|\\.|'')*)')re"_s);
    const auto m = value.match(serverText);
    return m.hasMatch() ? m.captured(1) : QString();
}

// A check's own words as the schema wrote them. The server hands a
// signalled text on as if each of its UTF-8 bytes were a character of its
// own ("funcionÃ¡rios"): such a text is read back as UTF-8.
QString signalledWords(const QString &serverText)
{
    for (const QChar c : serverText) {
        if (c.unicode() > 0xff)
            return serverText;
    }
    const QString asUtf8 = QString::fromUtf8(serverText.toLatin1());
    return asUtf8.contains(QChar::ReplacementCharacter) ? serverText : asUtf8;
}

// "Sem cadastro: contaspagar.codconta = 999 (contas gerenciais)": a code a
// check of the schema found in no row of its register (db/89). The table
// is left out of the words; the column, the code and the register stay.
QString unregisteredCode(const QString &serverText)
{
    static const QRegularExpression refusal(uR"re(^Sem cadastro: ([^.\s]+)\.(\S+) = (.*) \((.+)\)$)re"_s);
    const auto m = refusal.match(serverText.trimmed());
    if (!m.hasMatch())
        return {};
    const QString column = m.captured(2);
    const QString code = m.captured(3).trimmed();
    const QString reg = m.captured(4);
    if (const ColumnShown shown = captionInScope(m.captured(1), column); !shown.caption.isEmpty()) {
        if (!shown.typed)
            return u"O código %1 de \"%2\" não está no cadastro de %3. Nada foi gravado."_s.arg(code, shown.caption,
                                                                                             reg);
        return u"O código %1 do campo \"%2\" não está no cadastro de %3: informe um código cadastrado. "
               u"Nada foi gravado."_s.arg(code, shown.caption, reg);
    }
    return u"O código %1 do campo \"%2\" não está no cadastro de %3. Nada foi gravado."_s.arg(code, column, reg);
}

// "Em uso: cadcliente = 5 (clientes; contas a receber)": a register's row
// the schema keeps from deletion while money or a document names it (db/94);
// "Em uso: cadcliente.codcli = 5 (…)": its code, kept from being changed
// then (db/97).
QString codeInUse(const QString &serverText)
{
    static const QRegularExpression refusal(uR"re(^Em uso: ([^.\s]+)(\.\S+)? = (.*) \((.+); (.+)\)$)re"_s);
    const auto m = refusal.match(serverText.trimmed());
    if (!m.hasMatch())
        return {};
    const QString refused = m.captured(2).isEmpty() ? u"excluído"_s : u"alterado"_s;
    return u"O código %1 do cadastro de %2 não pode ser %3: há %4 com ele. Nada foi gravado."_s.arg(
        m.captured(3).trimmed(), m.captured(4), refused, m.captured(5));
}

} // namespace

CaptionsWhileWriting::CaptionsWhileWriting(ColumnCaption find, const void *context)
    : m_find(find), m_context(context), m_outer(innermost())
{
    innermost() = this;
}

CaptionsWhileWriting::~CaptionsWhileWriting()
{
    innermost() = m_outer;
}

ColumnShown captionInScope(const QString &table, const QString &column)
{
    for (const CaptionsWhileWriting *scope = innermost(); scope; scope = scope->m_outer) {
        if (const ColumnShown shown = scope->m_find ? scope->m_find(scope->m_context, table, column) : ColumnShown();
            !shown.caption.isEmpty())
            return shown;
    }
    return {};
}

QString valueRefusal(int code, const QString &serverText)
{
    const QString column = columnIn(serverText);
    const QString field = column.isEmpty() ? u"o campo"_s : u"o campo \"%1\""_s.arg(column);
    const QString value = valueIn(serverText);
    switch (code) {
    case 1406: // data too long for column
        return u"O texto é maior do que %1 comporta."_s.arg(field);
    case 1264: // out of range value for column
    case 1690: // a value worked out past its type's range
        return u"O valor está fora da faixa que %1 comporta."_s.arg(field);
    case 1265: // data truncated for column
    case 1292: // incorrect date (or other) value
    case 1366: // incorrect integer, decimal or string value for column
    case 1367: // illegal value found during parsing
        return (value.isEmpty() ? u"O valor não é válido para %1."_s.arg(field)
                                : u"O valor '%1' não é válido para %2."_s.arg(value, field));
    case 1048: // column cannot be null
        return u"%1 não pode ficar vazio."_s.arg(column.isEmpty() ? u"O campo"_s
                                                                                            : u"O campo \"%1\""_s.arg(column));
    case 1644: // a check of the schema said no (SIGNAL)
    {
        const QString words = signalledWords(serverText);
        const QString unregistered = unregisteredCode(words);
        return unregistered.isEmpty() ? codeInUse(words) : unregistered;
    }
    default:
        return {};
    }
}

} // namespace platform
