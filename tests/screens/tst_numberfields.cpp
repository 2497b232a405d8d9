// Every field where a person types a figure (an amount, a quantity, a price,
// a rate, an index), in every registered window, typed key by key and pasted
// (Ctrl+V and the field's menu) with the figures a clerk brings from a
// spreadsheet, a calculator or another screen: what the field would store is
// the one reading of what it shows (platform::typedNumberText) within the
// field's decimals, sign and largest value, or a refusal in Portuguese that
// quotes it; never another figure. Typed and pasted apart: the keys of a
// figure go through its field's filter, so "1.500" typed on the keypad shows
// and is one and a half (tests/screens/figurekeys.h), while "1.500,00"
// pasted is a thousand and five hundred. A refused figure, the field left, is
// still there as typed, to be mended. The fields are found by what they are (a
// figure field's rule, a key filter that takes digits and a decimal mark, a
// binding to a float column), so a window added later is covered.
//
// A field whose figure becomes money (tests/screens/moneyfields.h: bound to
// or written into an amount of a finance table) stops at the cent, whatever
// rule it declares, unless it is one of the few below that keep more. A
// field with a length of its own takes a figure longer than it whole, to be
// read or refused whole, never cut to its first characters.

#include "tests/screens/figurekeys.h"
#include "tests/screens/figuretyping.h"
#include "tests/screens/moneyfields.h"
#include "tests/screens/underone.h"
#include "tests/support/testsupport.h"

#include "app/fieldkit.h"
#include "db/schema.h"
#include "platform/data/binders.h"
#include "platform/data/captions.h"
#include "platform/data/query.h"
#include "platform/numbers/format.h"
#include "platform/numbers/typednumber.h"
#include "platform/wayout.h"
#include "registers/tfrmcadastromoeda.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace figuretyping;

namespace {

// The figures of the sweep: a spreadsheet's decimal point, thousands dots,
// the thousands dot alone, more decimals than any field keeps, a sign, a
// fraction of a cent, an exponent, no number at all, blanks around, and a
// leading decimal dot; then the figures under one (underone.h).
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

// The fields whose figure becomes money and keeps more than the cent, each
// with why; every other money field stops at the cent.
const QHash<QString, QString> kMoneyPastTheCent{};

// A figure of thousands groups one character longer than the field's own
// length ("1.234.234,8" for ten): cut to the length, it would read as another
// figure.
QString longerThan(int length)
{
    QString figure = u"1"_s;
    while (figure.size() + 2 <= length)
        figure += u".234"_s;
    return figure + u",8"_s;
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

struct FigureField
{
    QLineEdit *edit = nullptr;
    platform::Field *column = nullptr; // the number column it writes, if bound
    platform::TypedNumber rule;
    bool keyFiltered = false;
};

// What is wrong with the field after `input` went in by `way`; empty when
// nothing is.
QString judge(FigureField &f, const QString &input, Way way)
{
    if (QString wrong = shownOtherwise(f.edit, f.keyFiltered, input, way, f.rule.mark); !wrong.isEmpty())
        return wrong;
    const QString shown = f.edit->text();
    if (shown.trimmed().isEmpty())
        return {};
    // What the field itself takes, held against the figure a person means.
    std::optional<double> own;
    if (f.column) {
        if (f.column->textError(shown).isEmpty() && !f.column->value().isNull())
            own = f.column->value().toDouble();
    } else if (typedFigureError(f.edit).isEmpty()) {
        own = typedFigure(f.edit);
    }
    if (QString wrong = underone::fault(input, f.rule.decimals, own); !wrong.isEmpty())
        return u"%1 %2"_s.arg(wrong, wayName(way));
    if (way == Way::Keys) {
        if (QString wrong = figurekeys::fault(input, f.rule.mark, f.rule.decimals, f.rule.largest, shown,
                                              beepsOfLastEntry() > 0, own);
            !wrong.isEmpty())
            return wrong;
    }
    const QString refusal = platform::typedNumberError(shown, f.rule);
    const QString quoted = u'\'' + shown.trimmed() + u'\'';
    if (!refusal.isEmpty() && !refusal.contains(quoted))
        return u"\"%1\" %2: a recusa não cita o que se vê: %3"_s.arg(input, wayName(way), refusal);
    const double reading =
        refusal.isEmpty() ? platform::StrToFloat(*platform::typedNumberText(shown, f.rule.mark), u',') : 0;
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
    // The window tells it under the field's caption.
    const QString said = typedFigureError(f.edit);
    if (said != platform::namingField(refusal, platform::controlCaption(f.edit)))
        return u"\"%1\" %2: a janela lê \"%3\", a leitura \"%4\""_s.arg(input, wayName(way), said, refusal);
    if (refusal.isEmpty() && typedFigure(f.edit) != reading)
        return u"\"%1\" %2: a janela lê %3, a leitura é %4"_s.arg(input, wayName(way),
                                                                 platform::FloatToStr(typedFigure(f.edit)),
                                                                 platform::FloatToStr(reading));
    return {};
}

// A figure the field refuses, the field then left as a person leaves it
// (Tab): what was typed is still there to be mended, never the figure the
// row held before; a bound field says why in a box, takes the focus back
// and gives its row nothing. Empty when all is so.
QString afterLeaving(FigureField &f, const QString &input, Way way)
{
    const QString shown = f.edit->text();
    const QString refusal = shown.trimmed().isEmpty() ? QString() : platform::typedNumberError(shown, f.rule);
    if (refusal.isEmpty() || !f.edit->hasFocus())
        return {};
    // The window's only stop for Tab (its header's buttons take no focus) is
    // left only by its way out, which gives the typing up.
    bool otherStop = false;
    for (QWidget *w = f.edit->nextInFocusChain(); w && w != f.edit && !otherStop; w = w->nextInFocusChain())
        otherStop = w->window() == f.edit->window() && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() &&
                    w->isVisible();
    if (!otherStop)
        return {};
    tests::dialogs().take();
    QTest::keyClick(f.edit, Qt::Key_Tab);
    const QString what = u"\"%1\" %2, deixado o campo"_s.arg(input, wayName(way));
    if (f.edit->text() != shown)
        return u"%1: a recusa jogou fora o que se digitou, ficou \"%2\""_s.arg(what, f.edit->text());
    // Left for the window's way out, the typing is given up without a word.
    if (!f.column || platform::isWayOut(QApplication::focusWidget()))
        return {};
    const QStringList told = tests::dialogs().takeTexts();
    if (!told.contains(platform::namingField(refusal, platform::controlCaption(f.edit))))
        return u"%1: a recusa não foi dita (%2)"_s.arg(what, told.join(u" | "_s));
    if (QApplication::focusWidget() != f.edit)
        return u"%1: o foco não voltou ao campo"_s.arg(what);
    if (const QVariant kept = f.column->value(); !(kept.isNull() || !kept.isValid()))
        return u"%1: o campo guardou %2"_s.arg(what, kept.toString());
    return {};
}

} // namespace

class TestNumberFields : public WindowSweep
{
    Q_OBJECT

public:
    TestNumberFields()
        : WindowSweep("campos de número")
    {
    }

private Q_SLOTS:
    void initTestCase();
    void everyFigureField_data();
    void everyFigureField();
    void refusedFigureStaysToBeMended();

private:
    moneyfields::MoneyColumns m_money;
    QList<moneyfields::WrittenAsMoney> m_writtenAsMoney;
};

void TestNumberFields::initTestCase()
{
    db::applyScript(tests::TestDatabase::connection(), u":/db/demo.sql"_s);
    const QString root = qEnvironmentVariable("TARVELO_SOURCE_DIR");
    QVERIFY2(!root.isEmpty(), "TARVELO_SOURCE_DIR não definido");
    m_money = moneyfields::moneyColumns();
    m_writtenAsMoney = moneyfields::writtenAsMoney(root, m_money);
}

void TestNumberFields::everyFigureField_data()
{
    rowPerWindow();
}

void TestNumberFields::everyFigureField()
{
    QFETCH(QString, name);
    std::unique_ptr<QDialog> window = shownWindow(name);
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowActive(window.get()));

    QStringList faults;
    QList<FigureField> fields;
    const QHash<QString, QString> writtenAsMoney = moneyfields::writtenAsMoneyBy(window.get(), name, m_writtenAsMoney);
    for (QLineEdit *edit : window->findChildren<QLineEdit *>()) {
        if (!ownEdit(edit))
            continue;
        const QString where = name + u'/' + edit->objectName();
        reachable(edit, window.get());
        FigureField f;
        f.edit = edit;
        const std::optional<platform::Field *> opened = boundNumber(edit, Datasets::Any, where, faults);
        if (!opened)
            continue;
        // Its keys met with its dataset open: a bound field's filter is its column's.
        f.keyFiltered = filtersAsFigure(edit);
        platform::Field *column = *opened;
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
        // Money: bound to a money column its dataset writes, or read and
        // written into one.
        QString money = writtenAsMoney.value(edit->objectName());
        if (column && !binderOf(edit)->query()->updateTable().isEmpty()
            && m_money.has(column->tableName(), column->fieldName()))
            money = column->tableName() + u'.' + column->fieldName();
        if (!money.isEmpty() && f.rule.decimals > 2 && !kMoneyPastTheCent.contains(where))
            faults << u"%1: dinheiro (%2) com %3 casas: pare no centavo"_s.arg(where, money).arg(f.rule.decimals);
        if (kMoneyPastTheCent.contains(where) && (money.isEmpty() || f.rule.decimals <= 2))
            faults << u"%1: na lista do dinheiro além do centavo, mas não é"_s.arg(where);
        // What a dataset that writes nothing shows is no field where a
        // person types, unless the window reads it as one.
        if (f.column && binderOf(edit)->query()->updateTable().isEmpty()) {
            if (!figureRule(edit))
                continue;
            f.column = nullptr;
        }
        // Typed, a figure is what the field shows: the keypad's "." types
        // the decimal mark.
        if (!f.keyFiltered)
            faults << u"%1: as teclas de um número entram sem o filtro das casas decimais"_s.arg(where);
        if (f.rule.negative != kSigned.contains(where))
            faults << u"%1: %2 sinal"_s.arg(where, f.rule.negative ? u"aceita"_s : u"recusa"_s);
        m_found << u"%1 (%2 casas%3%4%5)"_s.arg(where).arg(f.rule.decimals)
                       .arg(f.rule.negative ? u", com sinal"_s : QString(), f.column ? u", ligado"_s : QString(),
                            money.isEmpty() ? QString() : u", dinheiro: "_s + money);
        fields << f;
    }
    for (FigureField &f : fields) {
        const QString where = name + u'/' + f.edit->objectName();
        QStringList inputs = kInputs + underone::texts();
        for (const QString &keys : figurekeys::keys()) {
            if (!inputs.contains(keys))
                inputs << keys;
        }
        if (f.edit->maxLength() < 32767)
            inputs << longerThan(f.edit->maxLength());
        faults << typeEvery(f.edit, f.column != nullptr, where, inputs, [&](const QString &input, Way way) {
            if (QString wrong = judge(f, input, way); !wrong.isEmpty())
                return wrong;
            return afterLeaving(f, input, way);
        });
    }
    window->close();
    tests::dialogs().take();
    if (!faults.isEmpty())
        QFAIL(qPrintable(faults.join(u"\n    "_s)));
}

// A register as a clerk uses it, by keys alone: a fee typed with a sign is
// refused as the field is left, and what was typed stays there with the
// focus, so a Home and a Delete mend it; until then "Salvar" writes nothing.
void TestNumberFields::refusedFigureStaysToBeMended()
{
    tests::dialogs().setLenient(false);
    const auto named = [] {
        return tests::scalar(u"select count(*) from cadmoeda where moeda = 'PIX'"_s).toInt();
    };
    TfrmCadastroMoeda w;
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.btnNovo->click();
    w.edtMoeda->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(w.edtMoeda, u"PIX"_s);
    QTest::keyClick(w.edtMoeda, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w.edtTaxa);
    QTest::keyClicks(w.edtTaxa, u"-3,5"_s);
    const QString refusal = u"'-3,5' não é um valor válido: o valor não pode ser negativo."_s;
    tests::dialogs().answer(platform::Button::Ok);
    QTest::keyClick(w.edtTaxa, Qt::Key_Tab);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{refusal});
    QCOMPARE(w.edtTaxa->text(), u"-3,5"_s);
    QCOMPARE(QApplication::focusWidget(), w.edtTaxa);

    tests::dialogs().answer(platform::Button::Ok);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{refusal});
    QCOMPARE(named(), 0);
    QCOMPARE(w.edtTaxa->text(), u"-3,5"_s);
    QCOMPARE(QApplication::focusWidget(), w.edtTaxa);

    QTest::keyClick(w.edtTaxa, Qt::Key_Home);
    QTest::keyClick(w.edtTaxa, Qt::Key_Delete);
    QCOMPARE(w.edtTaxa->text(), u"3,5"_s);
    QTest::keyClick(w.edtTaxa, Qt::Key_Tab);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{});
    QCOMPARE(tests::scalar(u"select txadministrativa from cadmoeda where moeda = 'PIX'"_s).toDouble(), 3.5);
}

TARVELO_TEST_MAIN(TestNumberFields)

#include "tst_numberfields.moc"
