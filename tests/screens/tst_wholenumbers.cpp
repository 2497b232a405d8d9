// Every field where a person types a whole number that counts something (days
// of a term, installments, copies, labels per piece, an interval, a year), in
// every registered window, typed key by key and pasted (Ctrl+V and the
// field's menu): what the window would store is the one reading of what the
// field shows (platform::typedNumberText, no decimals, no sign), or a refusal
// in Portuguese that quotes it; never "12,5" kept as 12 or 125, never a pasted
// "1.234" read as 1.
//
// A count field is found by what it is:
// - a field made a figure field with no decimals (decimalField);
// - an edit bound to a whole number column of the table its window writes;
// - an edit the window reads as a whole number from its text by a routine of
//   its own (toInt, StrToInt, DigitsOnly... found in the sources), an
//   integer validator or a key filter that takes digits alone.
// A code is no count: a field that looks a record up (a customer, product,
// supplier, bank or account code, an order's, invoice's or entry's number)
// finds nothing when it reads as nothing, and that is its answer. A bound
// column is a code when it is a key of its table or indexed (a key another
// table's rows point at), or named for the record or document it names
// (cod..., num..., ped..., moeda..., documento, comanda, selo, OS...); an unbound field
// when its name, after its kind (edt...), says so in the same words, or its
// caption does ("Cód. ...", "Nº ..."). A field with a digit mask (a year of
// four digits) takes digits into the mask's places and is checked whole.
// The first two kinds are judged by the one reading; the third is a fault in
// itself: such a field is to be made a count field and read by typedWhole.

#include "tests/screens/figuretyping.h"
#include "tests/support/testsupport.h"

#include "app/fieldkit.h"
#include "db/schema.h"
#include "platform/data/binders.h"
#include "platform/data/query.h"
#include "platform/numbers/format.h"
#include "platform/numbers/typednumber.h"

#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

#include <cmath>
#include <stdexcept>

using namespace Qt::StringLiterals;
using namespace figuretyping;

namespace {

// A sign, a decimal comma, a thousands dot, an exponent, no number at all,
// blanks around and more than any count holds.
const QStringList kInputs{u"-5"_s, u"12,5"_s, u"1.234"_s, u"1e3"_s, u"nan"_s, u" 12 "_s, u"99999999999"_s};

// The count fields that take a sign, each with why; every other refuses "-5".
const QHash<QString, QString> kSigned{};

// A name that says which record it looks up: a column's name, or a field's
// after its kind ("edtCodCli", "dbedtNumPed", "edtOrigem"), begins with it.
bool namedAsCode(const QString &name)
{
    static const QRegularExpression kind(u"^(dbedt|edt|e)(?=[A-Z])"_s);
    static const QRegularExpression code(
        u"^(cod|num|id|nota|nf|banco|bco|cfop|fornec|lanc|secao|origem|destino|srv|ped|cli|func|conta|moeda|"
        "doc|comanda|selo|setor|cbo|os$)"_s,
        QRegularExpression::CaseInsensitiveOption);
    return code.match(QString(name).remove(kind)).hasMatch();
}

// A field whose caption names a code, a number or a document ("Cód. Produção
// Externa:", "Nº Cheque:", "Documento:") looks up or names a record.
bool captionedAsCode(const QLineEdit *edit)
{
    static const QRegularExpression code(u"^\\s*(c[óo]d|n[º°]|no\\b|n[úu]m|doc)"_s, QRegularExpression::CaseInsensitiveOption);
    for (const QLabel *label : edit->window()->findChildren<QLabel *>()) {
        if (label->buddy() == edit && code.match(label->text()).hasMatch())
            return true;
    }
    return false;
}

// Keys that take digits and nothing else: a number field of a kind.
bool digitsOnly(QLineEdit *edit)
{
    return afterKey(edit, '7') == u"7" && afterKey(edit, ',').isEmpty() && afterKey(edit, '.').isEmpty()
           && afterKey(edit, 'a').isEmpty();
}

// A key of its table, or indexed: a code rows find each other by.
bool keyColumn(const QString &table, const QString &column)
{
    if (namedAsCode(column))
        return true;
    const QString key = tests::scalar(u"select column_key from information_schema.columns "
                                      "where table_schema = database() and table_name = ? and column_name = ?"_s,
                                      {table, column})
                            .toString();
    return !key.isEmpty();
}

// A source file and the edits it reads as a whole number from their text by
// a routine of its own, straight or through a helper of the file that takes
// the edit. A read bound as a parameter named for a record ({"numero", ...})
// looks that record up: a code.
struct SourceReads
{
    QString text;
    QSet<QString> names;
};

QList<SourceReads> readAsWholeInSources()
{
    const QString root = qEnvironmentVariable("TARVELO_SOURCE_DIR");
    if (root.isEmpty())
        throw std::runtime_error("TARVELO_SOURCE_DIR não definido");
    static const QRegularExpression straight(
        uR"((\w+)->text\(\)[^;\n]*\.(toInt|toLongLong|toUInt|toShort|toULongLong)\s*\()"_s);
    static const QRegularExpression wrapped(uR"(\b(?:StrToInt|TryStrToInt|DigitsOnly)\s*\(\s*(\w+)->text\(\))"_s);
    static const QRegularExpression parameter(uR"re(\{\s*(?:u?"|QStringLiteral\(")(\w+)"[^{}\n]*$)re"_s);
    static const QRegularExpression helper(uR"(\n[^\n;]*?\b(\w+)\s*\(([^()]*)\)\s*\n\{(.*?)\n\})"_s,
                                           QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression param(uR"(QLineEdit\s*\*\s*(\w+))"_s);
    static const QRegularExpression word(uR"(\w+)"_s);
    QList<SourceReads> sources;
    QDirIterator it(root, {u"*.cpp"_s}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(root).relativeFilePath(path);
        if (relative.startsWith(u"tests/") || relative.startsWith(u"bench/") || relative.startsWith(u"build")
            || relative.startsWith(u"platform/"))
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        SourceReads source{QString::fromUtf8(file.readAll()), {}};
        const QString &text = source.text;
        const auto readsIn = [&](const QString &code) {
            QSet<QString> names;
            for (const QRegularExpression *re : {&straight, &wrapped}) {
                for (auto m = re->globalMatch(code); m.hasNext();) {
                    const auto read = m.next();
                    const qsizetype lineStart = code.lastIndexOf(u'\n', read.capturedStart()) + 1;
                    const auto bound = parameter.match(code.mid(lineStart, read.capturedStart() - lineStart));
                    if (!bound.hasMatch() || !namedAsCode(bound.captured(1)))
                        names.insert(read.captured(1));
                }
            }
            return names;
        };
        source.names = readsIn(text);
        // A function that takes an edit and reads it so: its callers' edits.
        for (auto m = helper.globalMatch(text); m.hasNext();) {
            const auto f = m.next();
            const auto p = param.match(f.captured(2));
            if (!p.hasMatch() || !readsIn(f.captured(3)).contains(p.captured(1)))
                continue;
            const QRegularExpression call(u"\\b"_s + f.captured(1) + uR"(\s*\(([^;]*?)\)\s*[;,)])"_s);
            for (auto c = call.globalMatch(text); c.hasNext();) {
                for (auto w = word.globalMatch(c.next().captured(1)); w.hasNext();)
                    source.names.insert(w.next().captured(0));
            }
        }
        if (!source.names.isEmpty())
            sources << source;
    }
    return sources;
}

// The edits a window's own sources (those of its class and its bases) read
// as whole numbers.
QSet<QString> readAsWholeBy(const QDialog *window, const QString &name, const QList<SourceReads> &sources)
{
    QStringList classes{name};
    for (const QMetaObject *m = window->metaObject(); m && m != &QDialog::staticMetaObject; m = m->superClass())
        classes << QString::fromLatin1(m->className());
    QSet<QString> names;
    for (const SourceReads &source : sources) {
        for (const QString &c : std::as_const(classes)) {
            if (c != u"TfrmModelo" && source.text.contains(c + u"::"_s)) {
                names.unite(source.names);
                break;
            }
        }
    }
    return names;
}

struct CountField
{
    QLineEdit *edit = nullptr;
    bool bound = false; // writes a column of its window's dataset
    bool keyFiltered = false;
    platform::TypedNumber rule;
};

// What is wrong with the field after `input` went in by `way`; empty when
// nothing is. What it shows is read the one way, by the count's rule; the
// window stores that, or refuses quoting it.
QString judge(CountField &f, const QString &input, Way way)
{
    if (QString wrong = shownOtherwise(f.edit, f.keyFiltered, input, way, f.rule.mark); !wrong.isEmpty())
        return wrong;
    const QString shown = f.edit->text();
    if (shown.trimmed().isEmpty())
        return {};
    const QString refusal = platform::typedNumberError(shown, f.rule);
    const double reading = refusal.isEmpty() ? platform::StrToFloat(*platform::typedNumberText(shown, f.rule.mark), u',') : 0;
    const QString quoted = u'\'' + shown.trimmed() + u'\'';
    const QString what = u"\"%1\" %2 (\"%3\")"_s.arg(input, wayName(way), shown);
    QString said;
    double kept = 0;
    if (!f.bound) {
        said = typedFigureError(f.edit);
        if (said.isEmpty())
            kept = double(typedWhole(f.edit));
    } else {
        // Read again: the window may have opened its dataset anew meanwhile.
        const platform::Field *column = binderOf(f.edit)->field();
        if (!column)
            return u"%1: a coluna do campo sumiu"_s.arg(what);
        said = column->textError(shown);
        const QVariant value = column->value();
        if (!said.isEmpty() && !(value.isNull() || !value.isValid()))
            return u"%1: recusado, mas o campo guardou %2"_s.arg(what, value.toString());
        if (said.isEmpty()) {
            if (value.isNull() || !value.isValid())
                return u"%1: aceito, mas o campo não guardou nada"_s.arg(what);
            kept = value.toDouble();
        }
    }
    if (refusal.isEmpty() && !said.isEmpty())
        return u"%1: recusado (%2), mas se lê %3"_s.arg(what, said, platform::FloatToStr(reading));
    if (!refusal.isEmpty() && said.isEmpty())
        return u"%1: a janela guarda %2, mas não se lê (%3)"_s.arg(what, platform::FloatToStr(kept), refusal);
    if (!said.isEmpty() && !said.contains(quoted))
        return u"%1: a recusa não cita o que se vê: %2"_s.arg(what, said);
    if (said.isEmpty() && std::fabs(kept - reading) > 1e-9)
        return u"%1: a janela guarda %2, a leitura é %3"_s.arg(what, platform::FloatToStr(kept),
                                                              platform::FloatToStr(reading));
    return {};
}

} // namespace

class TestWholeNumbers : public WindowSweep
{
    Q_OBJECT

public:
    TestWholeNumbers()
        : WindowSweep("campos de contagem")
    {
    }

private Q_SLOTS:
    void initTestCase();
    void everyCountField_data();
    void everyCountField();

private:
    QList<SourceReads> m_sources;
};

void TestWholeNumbers::initTestCase()
{
    db::applyScript(tests::TestDatabase::connection(), u":/db/demo.sql"_s);
    m_sources = readAsWholeInSources();
}

void TestWholeNumbers::everyCountField_data()
{
    rowPerWindow();
}

void TestWholeNumbers::everyCountField()
{
    QFETCH(QString, name);
    std::unique_ptr<QDialog> window = shownWindow(name);
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowActive(window.get()));

    QStringList faults;
    QList<CountField> fields;
    const QSet<QString> readAsWhole = readAsWholeBy(window.get(), name, m_sources);
    for (QLineEdit *edit : window->findChildren<QLineEdit *>()) {
        if (!ownEdit(edit))
            continue;
        const QString where = name + u'/' + edit->objectName();
        reachable(edit, window.get());
        CountField f;
        f.edit = edit;
        f.keyFiltered = afterKey(edit, 'a').isEmpty();
        const std::optional<platform::TypedNumber> declared = figureRule(edit);
        if (declared && declared->decimals != 0)
            continue; // a figure: the figure sweep's
        const std::optional<platform::Field *> opened = boundNumber(edit, Datasets::Writing, where, faults);
        if (!opened)
            continue;
        platform::Field *column = *opened;
        if (column && !declared
            && (column->isFloat() || keyColumn(binderOf(edit)->query()->updateTable(), column->fieldName())))
            continue;
        if (declared) {
            f.rule = *declared;
            f.bound = column != nullptr;
        } else if (column) {
            f.rule = column->typedNumber().value_or(platform::TypedNumber::count());
            f.bound = true;
        } else {
            const bool whole = !binderOf(edit) && edit->property("digitMask").toString().isEmpty()
                               && (readAsWhole.contains(edit->objectName())
                                   || qobject_cast<const QIntValidator *>(edit->validator()) || digitsOnly(edit));
            if (whole && !namedAsCode(edit->objectName()) && !captionedAsCode(edit))
                faults << u"%1: contagem lida por uma regra própria (torne-a um campo de número inteiro)"_s.arg(where);
            continue;
        }
        if (f.rule.negative != kSigned.contains(where))
            faults << u"%1: %2 sinal"_s.arg(where, f.rule.negative ? u"aceita"_s : u"recusa"_s);
        m_found << u"%1 (%2)"_s.arg(where, f.bound ? u"ligado"_s : u"campo de número inteiro"_s);
        fields << f;
    }
    for (CountField &f : fields) {
        const QString where = name + u'/' + f.edit->objectName();
        faults << typeEvery(f.edit, f.bound, where, kInputs,
                            [&](const QString &input, Way way) { return judge(f, input, way); });
    }
    window->close();
    tests::dialogs().take();
    if (!faults.isEmpty())
        QFAIL(qPrintable(faults.join(u"\n    "_s)));
}

TARVELO_TEST_MAIN(TestWholeNumbers)

#include "tst_wholenumbers.moc"
