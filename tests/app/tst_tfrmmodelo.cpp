#include "tests/support/testsupport.h"
#include "tests/support/widgets.h"

#include "app/searchdialog.h"
#include "app/tfrmmodelo.h"
#include "platform/keys.h"
#include "platform/numbers/format.h"
#include "platform/windowplace.h"
#include "platform/windowregistry.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace {

// Stands in for the quick tools the keys open; the real ones register the
// same class names.
class FakeTool : public QDialog
{
    Q_OBJECT
public:
    using QDialog::QDialog;
};

const bool fakeToolsRegistered = [] {
    for (const char *name : {"TfrmConsultaProdutos", "TfrmNomenclatura", "TfrmCalculaTroco"})
        platform::WindowRegistry::instance().replace(QString::fromLatin1(name), [](QWidget *owner) {
            auto *w = new FakeTool(owner);
            w->setObjectName(QStringLiteral("fake"));
            return w;
        });
    return true;
}();

class Screen : public TfrmModelo
{
    Q_OBJECT
public:
    explicit Screen(QWidget *owner = nullptr) : TfrmModelo(owner)
    {
        edt1 = new QLineEdit(Panel2);
        edt1->setObjectName(QStringLiteral("edt1"));
        edt2 = new QLineEdit(Panel2);
        edt2->setObjectName(QStringLiteral("edt2"));
        edt2->move(0, 30);
        btnSalvar = new QPushButton(QStringLiteral("Salvar"), Panel1);
        connect(btnSalvar, &QPushButton::clicked, this, [this] { ++saves; });
    }
    QLineEdit *edt1;
    QLineEdit *edt2;
    QPushButton *btnSalvar;
    int saves = 0;
};

// A search over the employees, as the screens' searches are built.
class EmployeeSearch : public SearchDialog
{
    Q_OBJECT
public:
    explicit EmployeeSearch(bool searchOnEnter) : SearchDialog(nullptr, setup(searchOnEnter)) { FormCreate(); }

private:
    static Setup setup(bool searchOnEnter)
    {
        Setup s;
        s.objectName = QStringLiteral("frmProcuraTeste");
        s.caption = QStringLiteral("Procura Funcionário");
        s.prompt = QStringLiteral("Nome:");
        s.editName = QStringLiteral("edtNome");
        s.exitName = QStringLiteral("btnSair");
        s.exitCaption = QStringLiteral("Sair");
        s.queryName = QStringLiteral("qryFuncionarios");
        s.sql = QStringLiteral("select codfunc, nome from cadfunc where nome like :texto order by nome");
        s.columns = {gridColumn(QStringLiteral("nome"), QStringLiteral("Nome"), 200)};
        s.pickField = QStringLiteral("codfunc");
        s.searchOnEnter = searchOnEnter;
        return s;
    }
};

// A window whose field's step reads a member of its own: the step must never
// run once the window's own part is gone, as its widgets are taken down.
int g_stepsAfterGone = 0;

class WindowWithAStep : public TfrmModelo
{
public:
    WindowWithAStep()
    {
        field = new QLineEdit(this);
        connect(field, &QLineEdit::editingFinished, this, [this] {
            if (!alive)
                ++g_stepsAfterGone;
        });
    }
    ~WindowWithAStep() override { alive = false; }

    QLineEdit *field = nullptr;
    bool alive = true;
};

} // namespace

class TestTfrmModelo : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void roundQuantityText_data();
    void roundQuantityText();
    void roundQuantityTextRefusesNonNumbers();
    void textRoutines_data();
    void textRoutines();
    void isLeapYearOfDate_data();
    void isLeapYearOfDate();
    void decimalKeyFilter_data();
    void decimalKeyFilter();
    void digitKeyFilter();
    void keepInsideScreen_data();
    void keepInsideScreen();
    void keptOnScreenOnceItStands();
    void functionKeysOpenTheQuickTools_data();
    void functionKeysOpenTheQuickTools();
    void enterMovesToNextControlAndPressesAFocusedButton();
    void keyWrittenOnAButtonClicksIt();
    void escapeDoesNotCloseTheWindow();
    void windowManagerCloseTakesTheScreensWayOut();
    void searchFilterEnterGoesToWhatItFound_data();
    void searchFilterEnterGoesToWhatItFound();
    void f3StartsTheCalculatorOrSaysThereIsNone();
    void creationResetsSeparatorLine();
    void aFieldLeftAsTheWindowGoesRunsNoStep();
};

void TestTfrmModelo::roundQuantityText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("fracao_abaixo_de_meio") << "2,3" << "2";
    QTest::newRow("fracao_acima_de_meio") << "2,7" << "3";
    QTest::newRow("meio_exato_fica") << "2,5" << "2,5";
    QTest::newRow("inteiro") << "3" << "3";
    QTest::newRow("negativo_perde_fracao") << "-2,7" << "-2";
}

void TestTfrmModelo::roundQuantityText()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(TfrmModelo::RoundQuantityText(text), expected);
}

void TestTfrmModelo::roundQuantityTextRefusesNonNumbers()
{
    QVERIFY_THROWS_EXCEPTION(platform::ConversionError, TfrmModelo::RoundQuantityText(QStringLiteral("abc")));
}

void TestTfrmModelo::textRoutines_data()
{
    QTest::addColumn<QString>("routine");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("digitos_de_cpf") << "DigitsOnly" << "123.456.789-09" << "12345678909";
    QTest::newRow("sem_digitos") << "DigitsOnly" << "abc" << "00000000000";
    QTest::newRow("vazio_da_onze_zeros") << "DigitsOnly" << "" << "00000000000";
    QTest::newRow("zeros_e_brancos") << "TrimBlanksAndZeros" << "  00120  " << "120";
    QTest::newRow("so_zeros_fica_um") << "TrimBlanksAndZeros" << "000" << "0";
    QTest::newRow("so_brancos") << "TrimBlanksAndZeros" << "   " << "";
    QTest::newRow("zero") << "TrimBlanksAndZeros" << "0" << "0";
    QTest::newRow("telefone") << "StripPunctuation" << "(85) 3333-4444" << "8533334444";
    QTest::newRow("cnpj") << "StripPunctuation" << "12.345.678/0001-95" << "12345678000195";
    QTest::newRow("acao_dagua") << "StripAccents" << "Ação d'água" << "Acao d agua";
    QTest::newRow("sao_joao") << "StripAccents" << "São João" << "Sao Joao";
    QTest::newRow("nao_dobradas") << "StripAccents" << "Åß ªº Ý" << "Åß ªº Ý";
    QTest::newRow("virgula_para_ponto") << "CommaToPoint" << "1.234,56" << "1.234.56";
    QTest::newRow("sem_pontos") << "StripDots" << "1.234.567,89" << "1234567,89";
    // A pasted decimal dot is the comma the key filter makes of it, never a
    // thousands dot that would read the figure a hundred times too large.
    QTest::newRow("ponto_decimal_colado") << "StripDots" << "1234.56" << "1234,56";
    QTest::newRow("ponto_de_milhar_colado") << "StripDots" << "1.234" << "1234";
    QTest::newRow("ponto_que_nao_se_le") << "StripDots" << "1.2.3" << "1.2.3";
}

void TestTfrmModelo::textRoutines()
{
    QFETCH(QString, routine);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const QHash<QString, std::function<QString(const QString &)>> routines{
        {QStringLiteral("DigitsOnly"), &TfrmModelo::DigitsOnly},
        {QStringLiteral("TrimBlanksAndZeros"), &TfrmModelo::TrimBlanksAndZeros},
        {QStringLiteral("StripPunctuation"), &TfrmModelo::StripPunctuation},
        {QStringLiteral("StripAccents"), &TfrmModelo::StripAccents},
        {QStringLiteral("CommaToPoint"), &TfrmModelo::CommaToPoint},
        {QStringLiteral("StripDots"), &TfrmModelo::StripDots},
    };
    QCOMPARE(routines.value(routine)(text), expected);
}

void TestTfrmModelo::isLeapYearOfDate_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<bool>("leap");
    QTest::newRow("2024") << QDate(2024, 7, 1) << true;
    QTest::newRow("2023") << QDate(2023, 7, 1) << false;
    QTest::newRow("2000_divisivel_por_400") << QDate(2000, 1, 1) << true;
    QTest::newRow("2100_secular_nao_e") << QDate(2100, 1, 1) << false;
}

void TestTfrmModelo::isLeapYearOfDate()
{
    QFETCH(QDate, date);
    QFETCH(bool, leap);
    QCOMPARE(TfrmModelo::IsLeapYearOfDate(date), leap);
}

void TestTfrmModelo::decimalKeyFilter_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QChar>("key");
    QTest::addColumn<QChar>("expected"); // null: dropped
    QTest::addColumn<bool>("beeps");
    // The dot is the keypad's decimal key: it types the comma, so "1.500"
    // typed is one and a half, as the field shows it. A second mark is
    // dropped with a beep.
    QTest::newRow("ponto_vira_virgula") << "1" << QChar(u'.') << QChar(u',') << false;
    QTest::newRow("virgula_passa") << "1" << QChar(u',') << QChar(u',') << false;
    QTest::newRow("segunda_virgula_recusada") << "1,5" << QChar(u',') << QChar() << true;
    QTest::newRow("ponto_apos_virgula_recusado") << "1,5" << QChar(u'.') << QChar() << true;
    // A pasted "1.500" holds no comma yet: the comma typed after it is its first.
    QTest::newRow("virgula_apos_milhar_colado") << "1.500" << QChar(u',') << QChar(u',') << false;
    QTest::newRow("sinal_passa_para_ser_julgado") << "" << QChar(u'-') << QChar(u'-') << false;
    QTest::newRow("digito_passa") << "" << QChar(u'7') << QChar(u'7') << false;
    QTest::newRow("backspace_passa") << "1,2" << QChar(8) << QChar(8) << false;
    QTest::newRow("ctrl_v_passa") << "1,2" << QChar(0x16) << QChar(0x16) << false;
    QTest::newRow("letra_recusada") << "" << QChar(u'a') << QChar() << true;
    QTest::newRow("espaco_recusado") << "12" << QChar(u' ') << QChar() << true;
}

void TestTfrmModelo::decimalKeyFilter()
{
    QFETCH(QString, current);
    QFETCH(QChar, key);
    QFETCH(QChar, expected);
    QFETCH(bool, beeps);
    const unsigned long long before = platform::beepsGiven();
    TfrmModelo::DecimalKeyFilter(key, current);
    QCOMPARE(key, expected);
    QCOMPARE(platform::beepsGiven() - before, beeps ? 1ULL : 0ULL);
}

void TestTfrmModelo::digitKeyFilter()
{
    QChar digit = u'5', letter = u'x', back = QChar(8), comma = u',';
    TfrmModelo::DigitKeyFilter(digit, {});
    TfrmModelo::DigitKeyFilter(letter, {});
    TfrmModelo::DigitKeyFilter(back, {});
    TfrmModelo::DigitKeyFilter(comma, {});
    QCOMPARE(digit, QChar(u'5'));
    QCOMPARE(letter, QChar());
    QCOMPARE(back, QChar(8));
    QCOMPARE(comma, QChar());
}

void TestTfrmModelo::keepInsideScreen_data()
{
    QTest::addColumn<QRect>("window");
    QTest::addColumn<QPoint>("expected");
    const QSize screen(1024, 768);
    Q_UNUSED(screen)
    QTest::newRow("alem_da_esquerda") << QRect(-50, 100, 300, 200) << QPoint(0, 100);
    QTest::newRow("acima_do_topo") << QRect(10, -5, 300, 200) << QPoint(10, 0);
    QTest::newRow("alem_da_direita") << QRect(900, 100, 300, 200) << QPoint(724, 100);
    QTest::newRow("abaixo_da_base") << QRect(10, 700, 300, 200) << QPoint(10, 568);
    QTest::newRow("maior_que_a_tela") << QRect(0, 0, 1200, 900) << QPoint(-176, -132);
    QTest::newRow("dentro") << QRect(10, 10, 300, 200) << QPoint(10, 10);
}

void TestTfrmModelo::keepInsideScreen()
{
    QFETCH(QRect, window);
    QFETCH(QPoint, expected);
    QCOMPARE(TfrmModelo::KeepInsideScreen(window, QSize(1024, 768)), expected);
}

// While a window manager maps a window, the program hears, late, of places
// the window only passes through (seen on a busy desktop: the screen's corner
// with the frame above and left of it while the manager frames the window;
// the first place at the first size, reported with the grown size, past the
// right edge). Kept on the screen, each moved the window there for good: a
// sales screen opened at the corner, the customers' against the right edge.
// Only a window that stands on the screen (exposed) is kept on it, where it
// comes to stand and as it is moved: dragged past the left edge, it is put
// back at left 0.
void TestTfrmModelo::keptOnScreenOnceItStands()
{
    Screen screen;
    screen.show();
    // The platform exposes the window later, as a window manager does.
    QVERIFY(!platform::standsOnScreen(&screen));
    const QRect room = QGuiApplication::primaryScreen()->geometry();
    const QList<QPoint> passing = {QPoint(-1, -20),
                                   QPoint(room.right() - screen.frameGeometry().width() + 80, screen.y())};
    for (const QPoint &place : passing) {
        screen.move(place);
        QCOMPARE(screen.pos(), place);
    }
    QTRY_VERIFY(platform::standsOnScreen(&screen));
    QTRY_VERIFY(room.contains(screen.frameGeometry()));

    screen.move(-50, 30);
    QCOMPARE(screen.pos(), QPoint(0, 30));
    QTRY_COMPARE(screen.pos(), QPoint(0, 30));

    // Where the window comes to stand is kept on the screen too, though no
    // move is heard once it stands.
    screen.hide();
    screen.move(-60, 40);
    screen.show();
    QTRY_COMPARE(screen.pos(), QPoint(0, 40));
}

void TestTfrmModelo::functionKeysOpenTheQuickTools_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("F7") << int(Qt::Key_F7) << int(Qt::NoModifier);
    QTest::newRow("F2") << int(Qt::Key_F2) << int(Qt::NoModifier);
    QTest::newRow("F9") << int(Qt::Key_F9) << int(Qt::NoModifier);
    QTest::newRow("F7_com_shift") << int(Qt::Key_F7) << int(Qt::ShiftModifier);
    QTest::newRow("F9_com_ctrl_alt") << int(Qt::Key_F9) << int(Qt::ControlModifier | Qt::AltModifier);
}

void TestTfrmModelo::functionKeysOpenTheQuickTools()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    Screen screen;
    screen.show();
    screen.edt1->setFocus();
    QWidget *owner = nullptr;
    tests::dialogs().onModal(QStringLiteral("FakeTool"), [&](QDialog *w) {
        owner = w->parentWidget();
        return int(QDialog::Accepted);
    });
    QTest::keyClick(screen.edt1, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(owner, &screen);
}

void TestTfrmModelo::enterMovesToNextControlAndPressesAFocusedButton()
{
    Screen screen;
    screen.show();
    QApplication::setActiveWindow(&screen);
    screen.edt1->setFocus();
    QTest::keyClick(screen.edt1, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), screen.edt2);
    QCOMPARE(screen.saves, 0);
    // A clerk at the keyboard presses the focused button with Enter.
    screen.btnSalvar->setFocus();
    QTest::keyClick(screen.btnSalvar, Qt::Key_Return);
    QCOMPARE(screen.saves, 1);
    screen.btnSalvar->setEnabled(false);
    QTest::keyClick(screen.btnSalvar, Qt::Key_Enter);
    QCOMPARE(screen.saves, 1);
}

// A key written on a button works with no line of the screen's own: while the
// button is shown and enabled, and never one of the base's own keys.
void TestTfrmModelo::keyWrittenOnAButtonClicksIt()
{
    Screen screen;
    auto *exit = new QPushButton(QStringLiteral("Sair [ESC]"), screen.Panel1);
    auto *save = new QPushButton(QStringLiteral("&Salvar [F5]"), screen.Panel1);
    auto *search = new QPushButton(QStringLiteral("Pesquisar [F7]"), screen.Panel1);
    int exits = 0, saves = 0, searches = 0;
    QObject::connect(exit, &QPushButton::clicked, [&] { ++exits; });
    QObject::connect(save, &QPushButton::clicked, [&] { ++saves; });
    QObject::connect(search, &QPushButton::clicked, [&] { ++searches; });
    screen.show();
    QApplication::setActiveWindow(&screen);
    screen.edt1->setFocus();
    QTest::keyClick(screen.edt1, Qt::Key_F5);
    QTest::keyClick(screen.edt1, Qt::Key_Escape);
    QCOMPARE(saves, 1);
    QCOMPARE(exits, 1);
    save->setEnabled(false);
    exit->hide();
    QTest::keyClick(screen.edt1, Qt::Key_F5);
    QTest::keyClick(screen.edt1, Qt::Key_Escape);
    QTest::keyClick(screen.edt1, Qt::Key_F5, Qt::ShiftModifier);
    QCOMPARE(saves, 1);
    QCOMPARE(exits, 1);
    // F7 keeps the base's product lookup.
    tests::dialogs().onModal(QStringLiteral("FakeTool"), [](QDialog *) { return 0; });
    QTest::keyClick(screen.edt1, Qt::Key_F7);
    tests::dialogs().take();
    QCOMPARE(searches, 0);
    QVERIFY(screen.isVisible());
}

void TestTfrmModelo::escapeDoesNotCloseTheWindow()
{
    Screen screen;
    screen.show();
    QTest::keyClick(screen.edt1, Qt::Key_Escape);
    QVERIFY(screen.isVisible());
}

// The window manager's close and an Alt+F4 it did not take both press the
// screen's own way out: "Sair" while it is enabled; else "Cancelar" and then
// "Sair"; with neither the window stays. A close the program asks for closes.
void TestTfrmModelo::windowManagerCloseTakesTheScreensWayOut()
{
    Screen screen;
    QVERIFY(!(screen.windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(!(screen.windowFlags() & Qt::WindowSystemMenuHint));
    auto *exit = new QPushButton(QStringLiteral("Sair [ESC]"), screen.Panel1);
    auto *cancel = new QPushButton(QStringLiteral("&Cancelar [F6]"), screen.Panel1);
    // Not a way out: a cancellation of something else, and a panel's own "Sair".
    auto *cancelOther = new QPushButton(QStringLiteral("Cancelar Lote"), screen.Panel2);
    auto *panelExit = new QPushButton(QStringLiteral("Sair"), screen.Panel2);
    QStringList pressed;
    for (QPushButton *b : {exit, cancel, cancelOther, panelExit})
        QObject::connect(b, &QPushButton::clicked, [&pressed, b] { pressed << b->text(); });
    QObject::connect(exit, &QPushButton::clicked, &screen, [&screen] { screen.close(); });
    // Cancelling a document opens the way out.
    QObject::connect(cancel, &QPushButton::clicked, [exit] { exit->setEnabled(true); });
    screen.show();
    QApplication::setActiveWindow(&screen);

    const auto altF4 = [&screen] {
        QTest::keyClick(screen.edt1, Qt::Key_F4, Qt::AltModifier);
        QCoreApplication::processEvents();
    };
    for (const auto &close : {std::function<void()>([&screen] { closeByWindowManager(&screen); }),
                              std::function<void()>(altF4)}) {
        pressed.clear();
        screen.show();
        exit->setEnabled(false);
        cancel->setEnabled(false);
        close();
        QVERIFY(screen.isVisible());
        QCOMPARE(pressed, QStringList());

        cancel->setEnabled(true);
        close();
        QCOMPARE(pressed, (QStringList{u"&Cancelar [F6]"_s, u"Sair [ESC]"_s}));
        QVERIFY(!screen.isVisible());

        pressed.clear();
        screen.show();
        close();
        QCOMPARE(pressed, QStringList{u"Sair [ESC]"_s});
        QVERIFY(!screen.isVisible());
    }
}

void TestTfrmModelo::searchFilterEnterGoesToWhatItFound_data()
{
    QTest::addColumn<bool>("searchOnEnter");
    QTest::newRow("busca_a_cada_tecla") << false;
    QTest::newRow("busca_no_enter") << true;
}

// Enter in a search's filter goes to the rows found, never on to "Sair": the
// only row is picked, several are there to choose from, none keeps the typing.
void TestTfrmModelo::searchFilterEnterGoesToWhatItFound()
{
    QFETCH(bool, searchOnEnter);
    tests::truncate({QStringLiteral("cadfunc")});
    tests::exec(QStringLiteral("insert into cadfunc (codfunc, nome) values "
                               "(4, 'MARIA APARECIDA'), (5, 'MARCOS LIMA'), (6, 'JOSE FERREIRA')"));
    QLineEdit field;
    const auto filter = [](EmployeeSearch &search, const QString &text) {
        search.searchEdit->setFocus();
        type(search.searchEdit, text);
        QTest::keyClick(search.searchEdit, Qt::Key_Return);
    };

    EmployeeSearch several(searchOnEnter);
    several.prepare(SearchTarget{&field, {}, {}});
    several.show();
    QApplication::setActiveWindow(&several);
    filter(several, QStringLiteral("XX"));
    QCOMPARE(QApplication::focusWidget(), several.searchEdit);
    filter(several, QStringLiteral("MAR"));
    QCOMPARE(QApplication::focusWidget(), several.DBGrid1);
    QVERIFY(several.isVisible());
    QVERIFY(field.text().isEmpty());

    EmployeeSearch one(searchOnEnter);
    one.prepare(SearchTarget{&field, {}, {}});
    one.show();
    QApplication::setActiveWindow(&one);
    filter(one, QStringLiteral("JO"));
    QVERIFY(!one.isVisible());
    QCOMPARE(field.text(), QStringLiteral("6"));
}

void TestTfrmModelo::f3StartsTheCalculatorOrSaysThereIsNone()
{
    const auto keep = calculatorStarter();
    int started = 0;
    Screen screen;
    screen.show();
    calculatorStarter() = [&] { return ++started, true; };
    QTest::keyClick(screen.edt1, Qt::Key_F3);
    QCOMPARE(started, 1);
    calculatorStarter() = [] { return false; };
    tests::dialogs().answer(platform::Button::Ok);
    QTest::keyClick(screen.edt1, Qt::Key_F3);
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{QStringLiteral("Não há uma calculadora instalada neste computador.")});
    calculatorStarter() = keep;
}

void TestTfrmModelo::creationResetsSeparatorLine()
{
    SeparatorLine = QString(94, u'-');
    Screen screen;
    QCOMPARE(SeparatorLine, QString(95, u'-'));
}

// A window closed with the cursor in a field: the field loses its focus as
// the window's widgets are taken down, after the window's own part is gone;
// a step run then reads freed members.
void TestTfrmModelo::aFieldLeftAsTheWindowGoesRunsNoStep()
{
    g_stepsAfterGone = 0;
    auto *w = new WindowWithAStep;
    w->show();
    QApplication::setActiveWindow(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
    w->field->setFocus();
    QTest::keyClicks(w->field, u"7"_s);
    QVERIFY(w->field->hasFocus());
    delete w;
    QCOMPARE(g_stepsAfterGone, 0);
}

TARVELO_TEST_MAIN(TestTfrmModelo)
#include "tst_tfrmmodelo.moc"
