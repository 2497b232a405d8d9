// The field being typed is finished before any button of its window acts,
// however the button is pressed, and a figure nobody typed looks nothing up:
// the rule every window keeps through the base window and the field steps,
// shown here on a small sheet of a code looked up, a quantity whose step may
// lose its server, and the buttons a line entry has.

#include "tests/support/testsupport.h"
#include "tests/support/widgets.h"

#include "app/fieldsteps.h"
#include "app/tfrmmodelo.h"
#include "platform/dialogs.h"
#include "platform/wayout.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <stdexcept>

using namespace Qt::StringLiterals;
using platform::Button;

namespace {

class Sheet : public TfrmModelo
{
    Q_OBJECT
public:
    explicit Sheet(QWidget *owner = nullptr) : TfrmModelo(owner)
    {
        edtCodigo = new QLineEdit(Panel2);
        edtCodigo->setObjectName(u"edtCodigo"_s);
        edtQtde = new QLineEdit(Panel2);
        edtQtde->setObjectName(u"edtQtde"_s);
        edtQtde->move(0, 30);
        edtPreco = new QLineEdit(Panel2);
        edtPreco->setObjectName(u"edtPreco"_s);
        edtPreco->move(0, 60);
        lblNome = new QLabel(Panel2);
        lblNome->move(150, 0);
        btnInserir = new QPushButton(u"&Inserir"_s, Panel2);
        btnInserir->setObjectName(u"btnInserir"_s);
        btnInserir->move(0, 90);
        btnInserir->setEnabled(false);
        btnSalvar = HeaderButton("btnSalvar", u"&Salvar [F5]"_s, 0);
        btnCancelar = HeaderButton("btnCancelar", u"Cancelar"_s, 0);
        btnSair = HeaderButton("btnSair", u"Sair"_s, 0);
        LayOutHeaderButtons({btnSalvar, btnCancelar, btnSair});
        setTabOrder(edtCodigo, edtQtde);
        setTabOrder(edtQtde, edtPreco);
        setTabOrder(edtPreco, btnInserir);

        auto *steps = new FieldSteps(this);
        // The product's code looked up: an unknown one is told and kept to mend.
        steps->onExit(edtCodigo, [this] {
            ++lookups;
            if (edtCodigo->text() == u"5") {
                lblNome->setText(u"ANEL"_s);
                btnInserir->setEnabled(true);
            } else {
                lblNome->clear();
                btnInserir->setEnabled(false);
                platform::ShowMessage(u"Esse código não existe."_s, this);
                edtCodigo->setFocus();
            }
        });
        // The quantity's step reads the server, which may be lost.
        steps->onExit(edtQtde, [this] {
            if (serverLost)
                throw std::runtime_error("A conexão com o servidor foi perdida.");
            total = edtQtde->text();
        });
        steps->onEnter(edtPreco, [this] { ++priceEntries; });
        steps->onExit(edtPreco, [this] { total = edtQtde->text() + u'x' + edtPreco->text(); });

        onClick(btnSalvar, [this] { saved << lblNome->text() + u'|' + total; });
        onClick(btnInserir, [this] {
            saved << u"linha "_s + lblNome->text();
            // The next line starts from a code the program puts there.
            edtCodigo->setText(u"0"_s);
            lblNome->clear();
            btnInserir->setEnabled(false);
            edtCodigo->setFocus();
        });
        onClick(btnCancelar, [this] { saved << u"cancelado"_s; });
        // Its "Sair" keeps what was typed, as a cost sheet's does.
        onClick(btnSair, [this] { saved << u"saiu "_s + lblNome->text() + u'|' + total; });
        platform::markWrites(btnSair);
        resize(400, 200);
    }

    QLineEdit *edtCodigo;
    QLineEdit *edtQtde;
    QLineEdit *edtPreco;
    QLabel *lblNome;
    QPushButton *btnInserir;
    QPushButton *btnSalvar;
    QPushButton *btnCancelar;
    QPushButton *btnSair;
    QStringList saved;
    QString total;
    int lookups = 0;
    int priceEntries = 0;
    bool serverLost = false;
};

// A line of a sale: the code's step proposes the product's price and moves
// the keyboard on, the quantity's step refuses a quantity not above zero or
// moves the keyboard on to the price, and the price's step works out the
// discount and opens "Incluir", which adds the line; "Gravar" stores the
// discount the price's step worked out.
class Line : public TfrmModelo
{
    Q_OBJECT
public:
    explicit Line(QWidget *owner = nullptr) : TfrmModelo(owner)
    {
        const auto field = [this](const char *name, int y) {
            auto *e = new QLineEdit(Panel2);
            e->setObjectName(QString::fromLatin1(name));
            e->move(0, y);
            return e;
        };
        edtCodigo = field("edtCodigo", 0);
        edtQtde = field("edtQtde", 30);
        btnFunc = new QPushButton(u"..."_s, Panel2);
        btnFunc->move(150, 30);
        edtPreco = field("edtPreco", 60);
        btnIncluir = new QPushButton(u"&Incluir"_s, Panel2);
        btnIncluir->move(0, 90);
        btnIncluir->setEnabled(false);
        btnGravar = new QPushButton(u"&Gravar"_s, Panel2);
        btnGravar->move(150, 90);
        setTabOrder(edtCodigo, edtQtde);
        setTabOrder(edtQtde, btnFunc);
        setTabOrder(btnFunc, edtPreco);
        setTabOrder(edtPreco, btnIncluir);
        setTabOrder(btnIncluir, btnGravar);
        auto *steps = new FieldSteps(this);
        steps->onExit(edtCodigo, [this] {
            if (edtCodigo->text() != u"5") {
                platform::ShowMessage(u"Esse código não existe."_s, this);
                edtCodigo->setFocus();
                return;
            }
            propose(edtPreco, u"50"_s);
        });
        steps->onExit(edtQtde, [this] {
            if (edtQtde->text().toInt() <= 0) {
                platform::ShowMessage(u"Quantidade inválida."_s, this);
                edtQtde->setFocus();
                return;
            }
            if (moveOnToPrice)
                edtPreco->setFocus();
        });
        steps->onExit(edtPreco, [this] {
            ++priceSteps;
            desconto = 50 - edtPreco->text().toInt();
            btnIncluir->setEnabled(true);
        });
        onClick(btnIncluir, [this] {
            saved << u"linha %1 x %2 a %3"_s.arg(edtCodigo->text(), edtQtde->text(), edtPreco->text());
            for (QLineEdit *e : {edtCodigo, edtQtde, edtPreco})
                e->clear();
            btnIncluir->setEnabled(false);
            edtCodigo->setFocus();
        });
        onClick(btnGravar, [this] { saved << u"desconto %1"_s.arg(desconto); });
        resize(400, 200);
    }

    QLineEdit *edtCodigo;
    QLineEdit *edtQtde;
    QPushButton *btnFunc;
    QLineEdit *edtPreco;
    QPushButton *btnIncluir;
    QPushButton *btnGravar;
    QStringList saved;
    int desconto = -1;
    int priceSteps = 0;
    bool moveOnToPrice = false;
};

enum class Way { Mouse, Key, Mnemonic, Space, Enter };

void press(Sheet &w, QPushButton *button, Way way)
{
    switch (way) {
    case Way::Mouse:
        QTest::mouseClick(button, Qt::LeftButton);
        break;
    case Way::Key:
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w, Qt::Key_F5);
        break;
    case Way::Mnemonic:
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w,
                        button == w.btnInserir ? Qt::Key_I : Qt::Key_S, Qt::AltModifier);
        break;
    case Way::Space:
        QTest::keyClick(button, Qt::Key_Space);
        break;
    case Way::Enter:
        QTest::keyClick(button, Qt::Key_Return);
        break;
    }
}

void show(QWidget &w)
{
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

// A button of the line pressed: by the mouse, its Alt letter, or Space or
// Enter once the keyboard is on it (brought there from the button beside
// the quantity, as Tab brings it, where the button takes it).
void pressOnLine(Line &w, QPushButton *button, Way way)
{
    switch (way) {
    case Way::Mouse:
    case Way::Key:
        QTest::mouseClick(button, Qt::LeftButton);
        break;
    case Way::Mnemonic:
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w,
                        button == w.btnIncluir ? Qt::Key_I : Qt::Key_G, Qt::AltModifier);
        break;
    case Way::Space:
    case Way::Enter:
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, way == Way::Space ? Qt::Key_Space : Qt::Key_Return);
        break;
    }
}

} // namespace

Q_DECLARE_METATYPE(Way)

class TestFieldSteps : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void everyWayOfPressingFinishesTheField_data();
    void everyWayOfPressingFinishesTheField();
    void aStepsBoxStopsThePress_data();
    void aStepsBoxStopsThePress();
    void aFigureNobodyTypedLooksNothingUp_data();
    void aFigureNobodyTypedLooksNothingUp();
    void tabOutOfAnUntypedFieldStillLooksItUp();
    void aRefusedUntypedFigureStaysUntyped_data();
    void aRefusedUntypedFigureStaysUntyped();
    void aClickOnAButtonTheFieldEnablesActs();
    void everyWayOfPressingAButtonTheFieldEnables_data();
    void everyWayOfPressingAButtonTheFieldEnables();
    void spaceOnAButtonRunsThePendingStepFirst();
    void aPendingStepThatFailsAgainStopsEveryButton();
    void aFailedExitRunsNoEntryStepInTheSameMove();
    void aSairThatWritesFinishesTheField();
    void aProposedFigureTheKeyboardNeverReachedIsFinishedFirst_data();
    void aProposedFigureTheKeyboardNeverReachedIsFinishedFirst();
    void aStepThatMovesTheKeyboardOnDoesNotStopThePress_data();
    void aStepThatMovesTheKeyboardOnDoesNotStopThePress();
};

void TestFieldSteps::everyWayOfPressingFinishesTheField_data()
{
    QTest::addColumn<Way>("way");
    QTest::newRow("mouse") << Way::Mouse;
    QTest::newRow("F5") << Way::Key;
    QTest::newRow("Alt+S") << Way::Mnemonic;
}

void TestFieldSteps::everyWayOfPressingFinishesTheField()
{
    QFETCH(Way, way);
    Sheet w;
    show(w);
    QTest::mouseClick(w.edtCodigo, Qt::LeftButton);
    type(w.edtCodigo, u"5"_s);
    press(w, w.btnSalvar, way);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QCOMPARE(w.saved, QStringList{u"ANEL|"_s});
}

void TestFieldSteps::aStepsBoxStopsThePress_data()
{
    everyWayOfPressingFinishesTheField_data();
}

// The box the step raised took the press: the clerk answers it and mends the
// code, and the next press acts.
void TestFieldSteps::aStepsBoxStopsThePress()
{
    QFETCH(Way, way);
    Sheet w;
    show(w);
    QTest::mouseClick(w.edtCodigo, Qt::LeftButton);
    type(w.edtCodigo, u"9"_s);
    tests::dialogs().answer(Button::Ok);
    press(w, w.btnSalvar, way);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Esse código não existe."_s});
    QCOMPARE(w.saved, QStringList());
    QTest::mouseClick(w.edtCodigo, Qt::LeftButton);
    type(w.edtCodigo, u"5"_s);
    press(w, w.btnSalvar, way);
    QCOMPARE(w.saved, QStringList{u"ANEL|"_s});
}

void TestFieldSteps::aFigureNobodyTypedLooksNothingUp_data()
{
    everyWayOfPressingFinishesTheField_data();
}

// After a line the code holds the program's "0" with the focus: the save
// that follows is no lookup of it, by whatever way it is pressed.
void TestFieldSteps::aFigureNobodyTypedLooksNothingUp()
{
    QFETCH(Way, way);
    Sheet w;
    show(w);
    QTest::mouseClick(w.edtCodigo, Qt::LeftButton);
    type(w.edtCodigo, u"5"_s);
    QTest::mouseClick(w.btnInserir, Qt::LeftButton);
    QCOMPARE(w.saved, QStringList{u"linha ANEL"_s});
    QCOMPARE(QApplication::focusWidget(), w.edtCodigo);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    const int lookups = w.lookups;
    press(w, w.btnSalvar, way);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QCOMPARE(w.lookups, lookups);
    QCOMPARE(w.saved, (QStringList{u"linha ANEL"_s, u"|"_s}));
    // Nor does a click on another field: an empty field is no code either.
    w.edtCodigo->clear();
    w.edtCodigo->setFocus();
    QTest::mouseClick(w.edtQtde, Qt::LeftButton);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QCOMPARE(w.lookups, lookups);
}

// Tab is the clerk's own move out of the field: the program's "0" is looked
// up then, as it always was (the search a clerk at the keyboard asks for).
void TestFieldSteps::tabOutOfAnUntypedFieldStillLooksItUp()
{
    Sheet w;
    show(w);
    w.edtCodigo->setText(u"0"_s);
    w.edtCodigo->setFocus();
    tests::dialogs().answer(Button::Ok);
    pressTab(&w);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Esse código não existe."_s});
    QCOMPARE(w.lookups, 1);
}

void TestFieldSteps::aRefusedUntypedFigureStaysUntyped_data()
{
    everyWayOfPressingFinishesTheField_data();
}

// Tab over the program's "0" looked it up and refused it, the keyboard back
// in the field: still nobody typed it, so the save that follows looks
// nothing up again, however it is pressed.
void TestFieldSteps::aRefusedUntypedFigureStaysUntyped()
{
    QFETCH(Way, way);
    Sheet w;
    show(w);
    QTest::mouseClick(w.edtCodigo, Qt::LeftButton);
    type(w.edtCodigo, u"5"_s);
    QTest::mouseClick(w.btnInserir, Qt::LeftButton);
    QCOMPARE(w.edtCodigo->text(), u"0"_s);
    tests::dialogs().answer(Button::Ok);
    pressTab(&w);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Esse código não existe."_s});
    QVERIFY(w.edtCodigo->hasFocus());
    const int lookups = w.lookups;
    press(w, w.btnSalvar, way);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QCOMPARE(w.lookups, lookups);
    QCOMPARE(w.saved, (QStringList{u"linha ANEL"_s, u"|"_s}));
}

// "Inserir" is enabled by the code's own step: a click on it right after the
// code is typed adds the line, as Tab and then the click does.
void TestFieldSteps::aClickOnAButtonTheFieldEnablesActs()
{
    Sheet w;
    show(w);
    QTest::mouseClick(w.edtCodigo, Qt::LeftButton);
    type(w.edtCodigo, u"5"_s);
    QVERIFY(!w.btnInserir->isEnabled());
    QTest::mouseClick(w.btnInserir, Qt::LeftButton);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QCOMPARE(w.saved, QStringList{u"linha ANEL"_s});
    // A code the step refuses leaves it disabled, with the step's box.
    type(w.edtCodigo, u"9"_s);
    tests::dialogs().answer(Button::Ok);
    QTest::mouseClick(w.btnInserir, Qt::LeftButton);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Esse código não existe."_s});
    QCOMPARE(w.saved, QStringList{u"linha ANEL"_s});
}

void TestFieldSteps::everyWayOfPressingAButtonTheFieldEnables_data()
{
    QTest::addColumn<Way>("way");
    QTest::newRow("mouse") << Way::Mouse;
    QTest::newRow("Alt+I") << Way::Mnemonic;
}

// The Alt letter of a button waiting for the field's step is a press as the
// mouse's is: the field finished, the button acts once that enables it.
void TestFieldSteps::everyWayOfPressingAButtonTheFieldEnables()
{
    QFETCH(Way, way);
    Sheet w;
    show(w);
    QTest::mouseClick(w.edtCodigo, Qt::LeftButton);
    type(w.edtCodigo, u"5"_s);
    QVERIFY(!w.btnInserir->isEnabled());
    press(w, w.btnInserir, way);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QCOMPARE(w.saved, QStringList{u"linha ANEL"_s});
    type(w.edtCodigo, u"9"_s);
    tests::dialogs().answer(Button::Ok);
    press(w, w.btnInserir, way);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Esse código não existe."_s});
    QCOMPARE(w.saved, QStringList{u"linha ANEL"_s});
}

// Space on the button that has the keyboard is a press too: the step that
// failed half-way runs first, and while it fails the button does not act.
void TestFieldSteps::spaceOnAButtonRunsThePendingStepFirst()
{
    Sheet w;
    show(w);
    QTest::mouseClick(w.edtCodigo, Qt::LeftButton);
    type(w.edtCodigo, u"5"_s);
    pressTab(&w);
    type(w.edtQtde, u"3"_s);
    w.serverLost = true;
    tests::dialogs().answer(Button::Ok);
    pressTab(&w);
    QCOMPARE(tests::dialogs().takeTexts().size(), 1);
    w.btnInserir->setFocus(Qt::TabFocusReason);
    tests::dialogs().answer(Button::Ok);
    press(w, w.btnInserir, Way::Space);
    QCOMPARE(tests::dialogs().takeTexts().size(), 1);
    QCOMPARE(w.saved, QStringList());
    w.serverLost = false;
    w.btnInserir->setFocus(Qt::TabFocusReason);
    press(w, w.btnInserir, Way::Space);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QCOMPARE(w.saved, QStringList{u"linha ANEL"_s});
    QCOMPARE(w.total, u"3"_s);
}

// The quantity's step lost its server: while it fails again, no button acts,
// each press telling so once; the server back, the next press forms the
// figure first and then acts on it.
void TestFieldSteps::aPendingStepThatFailsAgainStopsEveryButton()
{
    Sheet w;
    show(w);
    QTest::mouseClick(w.edtQtde, Qt::LeftButton);
    type(w.edtQtde, u"3"_s);
    w.serverLost = true;
    tests::dialogs().answer(Button::Ok);
    pressTab(&w);
    QCOMPARE(tests::dialogs().takeTexts().size(), 1);
    QTest::mouseClick(w.edtCodigo, Qt::LeftButton);
    type(w.edtCodigo, u"5"_s);
    pressTab(&w);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    for (Way way : {Way::Mouse, Way::Key, Way::Mnemonic}) {
        tests::dialogs().answer(Button::Ok);
        press(w, w.btnSalvar, way);
        QCOMPARE(tests::dialogs().takeTexts().size(), 1);
        QCOMPARE(w.saved, QStringList());
    }
    // Enter on a button that has the keyboard is a press as well.
    QVERIFY(w.btnInserir->isEnabled());
    w.btnInserir->setFocus();
    tests::dialogs().answer(Button::Ok);
    QTest::keyClick(w.btnInserir, Qt::Key_Return);
    QCOMPARE(tests::dialogs().takeTexts().size(), 1);
    QCOMPARE(w.saved, QStringList());
    w.serverLost = false;
    press(w, w.btnSalvar, Way::Mouse);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QCOMPARE(w.saved, QStringList{u"ANEL|3"_s});
}

// Tab out of the quantity while the server is lost: the price's entry step
// does not run in that move, so one cause gives one box.
void TestFieldSteps::aFailedExitRunsNoEntryStepInTheSameMove()
{
    Sheet w;
    show(w);
    QTest::mouseClick(w.edtQtde, Qt::LeftButton);
    type(w.edtQtde, u"3"_s);
    w.serverLost = true;
    tests::dialogs().answer(Button::Ok);
    pressTab(&w);
    QCOMPARE(tests::dialogs().takeTexts().size(), 1);
    QCOMPARE(w.priceEntries, 0);
    // The next move is a move of its own.
    w.serverLost = false;
    QTest::mouseClick(w.edtCodigo, Qt::LeftButton);
    QTest::mouseClick(w.edtPreco, Qt::LeftButton);
    QCOMPARE(w.priceEntries, 1);
}

// A "Sair" that writes is a writing button: the field is finished first. A
// "Cancelar" that gives the typing up finishes nothing.
void TestFieldSteps::aSairThatWritesFinishesTheField()
{
    Sheet w;
    show(w);
    QTest::mouseClick(w.edtQtde, Qt::LeftButton);
    type(w.edtQtde, u"4"_s);
    QTest::mouseClick(w.btnSair, Qt::LeftButton);
    QCOMPARE(w.saved, QStringList{u"saiu |4"_s});
    QTest::mouseClick(w.edtCodigo, Qt::LeftButton);
    type(w.edtCodigo, u"9"_s);
    QTest::mouseClick(w.btnCancelar, Qt::LeftButton);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QCOMPARE(w.saved, (QStringList{u"saiu |4"_s, u"cancelado"_s}));
}

void TestFieldSteps::aProposedFigureTheKeyboardNeverReachedIsFinishedFirst_data()
{
    QTest::addColumn<Way>("way");
    QTest::newRow("mouse") << Way::Mouse;
    QTest::newRow("Alt") << Way::Mnemonic;
    QTest::newRow("Space") << Way::Space;
    QTest::newRow("Enter") << Way::Enter;
}

// The code's step proposed the price; the clerk typed the quantity, moved
// on by Tab to the button beside it, and pressed: the price he kept is
// finished first, though the keyboard never reached it, and the press acts
// on it. "Incluir", waiting for the price's step, adds the line; "Gravar"
// stores what the price's step worked out.
void TestFieldSteps::aProposedFigureTheKeyboardNeverReachedIsFinishedFirst()
{
    QFETCH(Way, way);
    for (const bool incluir : {true, false}) {
        // Space and Enter press a button that has the keyboard, which a
        // disabled one cannot have.
        if (incluir && (way == Way::Space || way == Way::Enter))
            continue;
        Line w;
        show(w);
        QTest::mouseClick(w.edtCodigo, Qt::LeftButton);
        type(w.edtCodigo, u"5"_s);
        pressTab(&w);
        type(w.edtQtde, u"2"_s);
        pressTab(&w);
        QCOMPARE(QApplication::focusWidget(), w.btnFunc);
        QCOMPARE(w.edtPreco->text(), u"50"_s);
        QCOMPARE(w.priceSteps, 0);
        pressOnLine(w, incluir ? w.btnIncluir : w.btnGravar, way);
        QCOMPARE(tests::dialogs().takeTexts(), QStringList());
        QCOMPARE(w.priceSteps, 1);
        QCOMPARE(w.saved, QStringList{incluir ? u"linha 5 x 2 a 50"_s : u"desconto 0"_s});
        // Finished, the figure is no more waiting: the next press runs
        // nothing again.
        if (!incluir) {
            pressOnLine(w, w.btnGravar, way);
            QCOMPARE(w.priceSteps, 1);
            QCOMPARE(w.saved.size(), 2);
        }
    }
}

void TestFieldSteps::aStepThatMovesTheKeyboardOnDoesNotStopThePress_data()
{
    QTest::addColumn<Way>("way");
    QTest::newRow("mouse") << Way::Mouse;
    QTest::newRow("Alt") << Way::Mnemonic;
}

// The quantity typed without Tab, and "Incluir" pressed: the quantity's step
// moves the keyboard on to the proposed price, whose step then opens
// "Incluir", which adds the line on that press. A quantity the step refuses
// stops the press with its words, the keyboard back on the quantity.
void TestFieldSteps::aStepThatMovesTheKeyboardOnDoesNotStopThePress()
{
    QFETCH(Way, way);
    Line w;
    w.moveOnToPrice = true;
    show(w);
    QTest::mouseClick(w.edtCodigo, Qt::LeftButton);
    type(w.edtCodigo, u"5"_s);
    pressTab(&w);
    QTest::mouseClick(w.edtQtde, Qt::LeftButton);
    type(w.edtQtde, u"0"_s);
    tests::dialogs().answer(Button::Ok);
    pressOnLine(w, w.btnIncluir, way);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Quantidade inválida."_s});
    QCOMPARE(w.saved, QStringList());
    QCOMPARE(QApplication::focusWidget(), w.edtQtde);
    type(w.edtQtde, u"3"_s);
    pressOnLine(w, w.btnIncluir, way);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QCOMPARE(w.saved, QStringList{u"linha 5 x 3 a 50"_s});
    QCOMPARE(QApplication::focusWidget(), w.edtCodigo);
}

TARVELO_TEST_MAIN(TestFieldSteps)
#include "tst_fieldsteps.moc"
