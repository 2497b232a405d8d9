// Every field where a person types a figure (an amount, a quantity, a price,
// a rate, an index), in every registered window, typed key by key and pasted
// (Ctrl+V and the field's menu) with the figures a clerk brings from a
// spreadsheet, a calculator or another screen: what the field would store is
// the one reading of what it shows (platform::typedNumberText) within the
// field's decimals, sign and largest value, or a refusal in Portuguese that
// quotes it; never another figure. The fields are found by what they are (a
// figure field's rule, a key filter that takes digits and a decimal mark, a
// binding to a float column), so a window added later is covered.

#include "tests/screens/demorows.h"
#include "tests/support/testsupport.h"
#include "tests/support/widgets.h"

#include "app/fieldkit.h"
#include "db/schema.h"
#include "platform/data/binders.h"
#include "platform/data/query.h"
#include "platform/dateedit.h"
#include "platform/numbers/format.h"
#include "platform/numbers/typednumber.h"
#include "platform/windowregistry.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QKeySequence>
#include <QMenu>

#include <cmath>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// The figures of the sweep: a spreadsheet's decimal point, thousands dots,
// the thousands dot alone, more decimals than any field keeps, a sign, a
// fraction of a cent, an exponent, no number at all, blanks around, and a
// leading decimal dot.
const QStringList kInputs{u"1234.56"_s, u"1.234,56"_s, u"1.500,00"_s, u"1.234"_s, u"12,3456789"_s,
                          u"-5"_s,      u"0,001"_s,    u"1e300"_s,    u"nan"_s,   u" 12 "_s,
                          u".500"_s};

// The fields that take a sign, each with why; every other figure field
// refuses "-5" with its message. (The quote's line quantity takes one too
// while an exchange line, turned below zero, is being changed: the window
// gives the field that rule then; the sweep meets each window as it opens.)
const QHash<QString, QString> kSigned{
    {u"TfrmLancCredCliAvulso/edtValor"_s, u"a typed credit may take back what was credited"_s},
    {u"TfrmModificacaoMassa/edtSubTotal"_s, u"a negative percentage lowers the prices"_s},
    {u"TfrmVendas/edtQt"_s, u"the quantity's own step refuses zero and less with its message"_s},
    {u"TfrmVendas/edtPr"_s, u"the negotiated price is never refused"_s},
    {u"TfrmLancProdCarregamento/edtQtde"_s, u"the screen refuses a quantity not above zero with its message"_s},
};

enum class Way { Keys, CtrlV, Menu };

QString wayName(Way way)
{
    switch (way) {
    case Way::Keys: return u"digitado"_s;
    case Way::CtrlV: return u"colado com Ctrl+V"_s;
    case Way::Menu: return u"colado pelo menu"_s;
    }
    return {};
}

// An edit of the window's own, not the inner edit of a drop-down or a spin
// box, nor a date field.
bool ownEdit(const QLineEdit *edit)
{
    const QWidget *parent = edit->parentWidget();
    return parent && !qobject_cast<const QComboBox *>(parent) && !qobject_cast<const QAbstractSpinBox *>(parent)
           && !qobject_cast<const platform::DateEdit *>(edit);
}

// The field as a person can reach it, whatever the window's state.
void reachable(QLineEdit *edit, QWidget *window)
{
    for (QWidget *w = edit; w && w != window; w = w->parentWidget())
        w->setEnabled(true);
    edit->setReadOnly(false);
}

// What a key does to an empty field: the text it leaves.
QString afterKey(QLineEdit *edit, char key)
{
    const QSignalBlocker quiet(edit);
    edit->clear();
    QTest::keyClick(edit, key);
    const QString text = edit->text();
    edit->clear();
    return text;
}

// A field whose keys take digits and a decimal mark, and keep letters out or
// turn one mark into another: a figure field by its key filter or validator.
// (Digits alone are a code or a document number, not a figure.)
bool filtersAsFigure(QLineEdit *edit)
{
    const QString comma = afterKey(edit, ',');
    const QString dot = afterKey(edit, '.');
    const bool marks = (comma != u"," && !comma.isEmpty()) || (dot != u"." && !dot.isEmpty());
    return afterKey(edit, '7') == u"7" && (!comma.isEmpty() || !dot.isEmpty())
           && (afterKey(edit, 'a').isEmpty() || marks);
}

platform::EditBinder *binderOf(const QLineEdit *edit)
{
    return edit->findChild<platform::EditBinder *>(QString(), Qt::FindDirectChildrenOnly);
}

// The number column a bound edit writes, its dataset opened to know it.
platform::Field *boundNumber(platform::EditBinder *binder)
{
    platform::Query *query = binder->query();
    // A list given its statement by a search shows what the search found.
    if (!query || (!query->Active() && query->sql().trimmed().isEmpty()))
        return nullptr;
    if (!query->Active())
        query->Open();
    platform::Field *field = binder->field();
    return field && field->isNumeric() ? field : nullptr;
}

struct FigureField
{
    QLineEdit *edit = nullptr;
    platform::Field *column = nullptr; // the number column it writes, if bound
    platform::TypedNumber rule;
    bool keyFiltered = false;
};

// What the keys of `input` leave in a field whose filter keeps out what no
// figure holds: letters and blanks.
QString keptByFilter(const QString &input)
{
    QString kept;
    for (const QChar c : input) {
        if (c.isDigit() || c == u',' || c == u'.' || c == u'-')
            kept += c;
    }
    return kept;
}

void clearField(FigureField &f)
{
    if (f.column) {
        platform::Query *query = binderOf(f.edit)->query();
        if (query->Editing())
            query->Cancel();
        query->Append();
    }
    // The window may have closed it again as its dataset changed state.
    reachable(f.edit, f.edit->window());
    f.edit->selectAll();
    QTest::keyClick(f.edit, Qt::Key_Delete);
}

bool enter(FigureField &f, const QString &input, Way way)
{
    clearField(f);
    switch (way) {
    case Way::Keys:
        for (const QChar c : input)
            QTest::keyClick(f.edit, char(c.unicode()));
        return true;
    case Way::CtrlV:
        paste(f.edit, input);
        return true;
    case Way::Menu: {
        if (f.edit->contextMenuPolicy() != Qt::DefaultContextMenu)
            return false;
        QGuiApplication::clipboard()->setText(input);
        f.edit->selectAll();
        const std::unique_ptr<QMenu> menu(f.edit->createStandardContextMenu());
        // The menu's paste is the item that shows the paste key beside it.
        const QString pasteKey = u'\t' + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
        for (QAction *action : menu->actions()) {
            if (action->objectName() == u"edit-paste" || action->text().endsWith(pasteKey)) {
                action->trigger();
                return true;
            }
        }
        throw std::runtime_error("o menu do campo não tem \"Colar\"");
    }
    }
    return false;
}

// What is wrong with the field after `input` went in by `way`; empty when
// nothing is.
QString judge(FigureField &f, const QString &input, Way way)
{
    const QString shown = f.edit->text();
    const QString expectedShown = way == Way::Keys && f.keyFiltered ? keptByFilter(input) : input;
    if (shown.compare(expectedShown, Qt::CaseInsensitive) != 0)
        return u"\"%1\" %2 ficou \"%3\""_s.arg(input, wayName(way), shown);
    if (shown.trimmed().isEmpty())
        return {};
    const QString refusal = platform::typedNumberError(shown, f.rule);
    const QString quoted = u'\'' + shown.trimmed() + u'\'';
    if (!refusal.isEmpty() && !refusal.contains(quoted))
        return u"\"%1\" %2: a recusa não cita o que se vê: %3"_s.arg(input, wayName(way), refusal);
    const double reading =
        refusal.isEmpty() ? platform::StrToFloat(*platform::typedNumberText(shown), u',') : 0;
    if (f.column) {
        const QString said = f.column->textError(shown);
        if (said != refusal)
            return u"\"%1\" %2: o campo diz \"%3\", a leitura \"%4\""_s.arg(input, wayName(way), said, refusal);
        const QVariant kept = f.column->value();
        if (!refusal.isEmpty() && !(kept.isNull() || !kept.isValid()))
            return u"\"%1\" %2: recusado, mas o campo guardou %3"_s.arg(input, wayName(way), kept.toString());
        if (refusal.isEmpty() && (kept.isNull() || std::fabs(kept.toDouble() - reading) > 1e-9))
            return u"\"%1\" %2: o campo guardou %3, a leitura é %4"_s.arg(input, wayName(way), kept.toString(),
                                                                       platform::FloatToStr(reading));
        return {};
    }
    const QString said = typedFigureError(f.edit);
    if (said != refusal)
        return u"\"%1\" %2: a janela lê \"%3\", a leitura \"%4\""_s.arg(input, wayName(way), said, refusal);
    if (refusal.isEmpty() && typedFigure(f.edit) != reading)
        return u"\"%1\" %2: a janela lê %3, a leitura é %4"_s.arg(input, wayName(way),
                                                                 platform::FloatToStr(typedFigure(f.edit)),
                                                                 platform::FloatToStr(reading));
    return {};
}

} // namespace

class TestNumberFields : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void everyFigureField_data();
    void everyFigureField();

private:
    QStringList m_found;
};

void TestNumberFields::initTestCase()
{
    db::applyScript(tests::TestDatabase::connection(), u":/db/demo.sql"_s);
}

// What the sweep found, for the person who reads the log.
void TestNumberFields::cleanupTestCase()
{
    qInfo("campos de número encontrados: %lld", qsizetype(m_found.size()));
    for (const QString &field : std::as_const(m_found))
        qInfo("  %s", qPrintable(field));
}

void TestNumberFields::init()
{
    tests::TestCase::init();
    tests::dialogs().setLenient(true);
}

void TestNumberFields::cleanup()
{
    tests::dialogs().setLenient(false);
    tests::TestCase::cleanup();
}

void TestNumberFields::everyFigureField_data()
{
    QTest::addColumn<QString>("name");
    for (const QString &name : platform::WindowRegistry::instance().names())
        QTest::newRow(qPrintable(name)) << name;
}

void TestNumberFields::everyFigureField()
{
    QFETCH(QString, name);
    std::unique_ptr<QDialog> window = platform::WindowRegistry::instance().create(name, nullptr);
    QVERIFY(window);
    handOff(window.get());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    QStringList faults;
    QList<FigureField> fields;
    for (QLineEdit *edit : window->findChildren<QLineEdit *>()) {
        if (!ownEdit(edit))
            continue;
        const QString where = name + u'/' + edit->objectName();
        reachable(edit, window.get());
        FigureField f;
        f.edit = edit;
        f.keyFiltered = filtersAsFigure(edit);
        platform::Field *column = nullptr;
        if (platform::EditBinder *binder = binderOf(edit)) {
            try {
                column = boundNumber(binder);
            } catch (const platform::DatabaseError &e) {
                faults << u"%1: o conjunto de dados não abre: %2"_s.arg(where, e.serverText());
                continue;
            }
        }
        // A whole number column without a rule of its own is a code.
        const std::optional<platform::TypedNumber> bound = column ? column->typedNumber() : std::nullopt;
        if (const auto declared = figureRule(edit)) {
            f.rule = *declared;
            f.column = column;
        } else if (bound) {
            f.rule = *bound;
            f.column = column;
        } else if (f.keyFiltered || (column && column->isFloat())) {
            faults << u"%1: campo de número sem regra de leitura (decimalField ou setTypedNumber)"_s.arg(where);
            continue;
        } else
            continue;
        // What a dataset that writes nothing shows is no field where a
        // person types, unless the window reads it as one.
        if (f.column && binderOf(edit)->query()->updateTable().isEmpty()) {
            if (!figureRule(edit))
                continue;
            f.column = nullptr;
        }
        if (f.rule.negative != kSigned.contains(where))
            faults << u"%1: %2 sinal"_s.arg(where, f.rule.negative ? u"aceita"_s : u"recusa"_s);
        m_found << u"%1 (%2 casas%3%4)"_s.arg(where).arg(f.rule.decimals)
                       .arg(f.rule.negative ? u", com sinal"_s : QString(), f.column ? u", ligado"_s : QString());
        fields << f;
    }
    for (FigureField &f : fields) {
        const QString where = name + u'/' + f.edit->objectName();
        for (const QString &input : kInputs) {
            for (const Way way : {Way::Keys, Way::CtrlV, Way::Menu}) {
                try {
                    if (!enter(f, input, way))
                        continue;
                    if (const QString wrong = judge(f, input, way); !wrong.isEmpty())
                        faults << where + u": "_s + wrong;
                } catch (const std::exception &e) {
                    faults << u"%1: \"%2\" %3: %4"_s.arg(where, input, wayName(way), QString::fromUtf8(e.what()));
                }
            }
        }
        if (f.column && binderOf(f.edit)->query()->Editing())
            binderOf(f.edit)->query()->Cancel();
    }
    window->close();
    tests::dialogs().take();
    if (!faults.isEmpty())
        QFAIL(qPrintable(faults.join(u"\n    "_s)));
}

TARVELO_TEST_MAIN(TestNumberFields)

#include "tst_numberfields.moc"
