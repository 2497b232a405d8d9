// A clerk clicks a field and types at once, or a scanner does: every key
// reaches the field, even when leaving the field before raised a box the
// keys meet first. Every register and order screen the program registers (a
// window with "Novo") is walked field by field, so a screen added later is
// walked too.

#include "tests/screens/demorows.h"
#include "tests/support/testsupport.h"
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "app/tfrmmodelo.h"
#include "db/schema.h"
#include "finance/cashdesk/tfrmquitarparcial.h"
#include "platform/data/query.h"
#include "platform/dialogs.h"
#include "platform/wayout.h"
#include "platform/windowregistry.h"
#include "registers/customers/tfrmcadastroclientes.h"
#include "sales/entry/tfrmvendasnq.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

namespace {

// Keys as the window system sends them: to the box standing, when one does,
// else to the window in front; a capital with Shift pressed before it and
// let go after it, a key of its own.
void typeAtTheKeyboard(const QWidget *front, const QString &text)
{
    for (const QChar c : text) {
        const QWidget *modal = QApplication::activeModalWidget();
        QWindow *to = (modal ? modal : front->window())->windowHandle();
        if (c.isUpper()) {
            QTest::keyPress(to, Qt::Key_Shift);
            QTest::sendKeyEvent(QTest::Click, to, Qt::Key(Qt::Key_A + (c.unicode() - u'A')), QString(c),
                                Qt::ShiftModifier);
            QTest::keyRelease(to, Qt::Key_Shift, Qt::ShiftModifier);
        } else {
            QTest::keyClick(to, char(c.unicode()));
        }
    }
}

// A click as the window system sends it, to the window on the screen at the
// control's place: a window a box blocks does not take it.
void clickAtTheScreen(QWidget *control)
{
    QWidget *window = control->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                      control->mapTo(window, QPoint(4, control->height() / 2)));
}

QAbstractButton *yesButton(const QMessageBox *box)
{
    for (QAbstractButton *b : box->buttons()) {
        if (platform::plainCaption(b->text()) == u"Sim")
            return b;
    }
    return nullptr;
}

// The program's message boxes, shown for real and met as the person meets
// them: the keys the typist had still to type go to the box standing, which
// is then answered with a key.
class TypedAtBoxes : public tests::ScriptedDialogs
{
public:
    QString typeAhead;
    Qt::Key answer = Qt::Key_Escape;
    // A box offering "Sim" answered by a click on it instead of the key.
    bool clickYes = false;
    // Controls of the window behind clicked while the box stands, as the
    // window system hands such clicks on.
    QList<QPointer<QWidget>> clicksAtBox;
    QStringList texts;

    platform::Button messageBox(QWidget *parent, const platform::MessageBoxRequest &request) override
    {
        texts << request.text;
        QTimer meet;
        meet.setInterval(0);
        QObject::connect(&meet, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            meet.stop();
            for (const QPointer<QWidget> &behind : std::exchange(clicksAtBox, {})) {
                if (behind)
                    clickAtTheScreen(behind);
            }
            typeAtTheKeyboard(box, std::exchange(typeAhead, {}));
            if (!box->isVisible())
                return;
            if (QAbstractButton *yes = clickYes ? yesButton(box) : nullptr)
                QTest::mouseClick(yes, Qt::LeftButton);
            else
                QTest::keyClick(box->windowHandle(), answer);
        });
        meet.start();
        return platform::WidgetDialogService().messageBox(parent, request);
    }
};

TypedAtBoxes &boxes()
{
    return static_cast<TypedAtBoxes &>(tests::dialogs());
}

QString textOf(const QWidget *field)
{
    if (const auto *edit = qobject_cast<const QLineEdit *>(field))
        return edit->text();
    if (const auto *memo = qobject_cast<const QPlainTextEdit *>(field))
        return memo->toPlainText();
    return QString();
}

bool isZero(const QString &text)
{
    static const QRegularExpression zero(QStringLiteral("^0+(,0+)?$"));
    return zero.match(text.trimmed()).hasMatch();
}

// What reached the field by key presses.
class KeysReaching : public QObject
{
public:
    explicit KeysReaching(QWidget *field) : m_field(field) { field->installEventFilter(this); }
    ~KeysReaching() override
    {
        if (m_field)
            m_field->removeEventFilter(this);
    }
    QString text;
    QString before; // what the field held as the first key met it

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            if (text.isEmpty())
                before = textOf(m_field);
            text += static_cast<QKeyEvent *>(event)->text();
        }
        return false;
    }

private:
    QPointer<QWidget> m_field;
};

// Whether the focus left the field by Tab.
class FocusLeaving : public QObject
{
public:
    explicit FocusLeaving(QWidget *field) : m_field(field) { field->installEventFilter(this); }
    ~FocusLeaving() override
    {
        if (m_field)
            m_field->removeEventFilter(this);
    }
    bool left = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::FocusOut && static_cast<QFocusEvent *>(event)->reason() == Qt::TabFocusReason)
            left = true;
        return false;
    }

private:
    QPointer<QWidget> m_field;
};

// Whether Tab has another control of the window to go to.
bool hasOtherTabStop(QWidget *window, const QWidget *field)
{
    for (QWidget *w = field->nextInFocusChain(); w && w != field; w = w->nextInFocusChain()) {
        if (w->window() == window && w != window && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() &&
            w->isVisibleTo(window))
            return true;
    }
    return false;
}

// The click on a field, with the typist's keys right behind it. Returns what
// of them reached the field, and what the field held as they met it.
QString clickAndType(QWidget *field, const QString &text, QString *before = nullptr)
{
    const KeysReaching keys(field);
    boxes().typeAhead = text;
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(4, field->height() / 2));
    if (!boxes().typeAhead.isEmpty() && field)
        typeAtTheKeyboard(field, std::exchange(boxes().typeAhead, {}));
    if (before)
        *before = keys.before;
    return keys.text;
}

QAbstractButton *newButton(QWidget *window)
{
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
        if (qobject_cast<QCheckBox *>(b) || qobject_cast<QRadioButton *>(b))
            continue;
        if (b->window() == window && b->isVisible() && b->isEnabled() &&
            platform::plainCaption(b->text()).compare(u"Novo", Qt::CaseInsensitive) == 0)
            return b;
    }
    return nullptr;
}

bool takesTyping(const QWidget *w)
{
    if (!w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::ClickFocus))
        return false;
    if (const auto *edit = qobject_cast<const QLineEdit *>(w))
        return !edit->isReadOnly() && !qobject_cast<QComboBox *>(w->parentWidget()) &&
               !qobject_cast<QAbstractSpinBox *>(w->parentWidget());
    if (const auto *memo = qobject_cast<const QPlainTextEdit *>(w))
        return !memo->isReadOnly();
    return false;
}

// The fields a person types into, in the window's tab order.
QList<QPointer<QWidget>> typedFields(QWidget *window)
{
    QList<QPointer<QWidget>> fields;
    for (QWidget *w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        if (w->window() == window && takesTyping(w))
            fields << w;
    }
    return fields;
}

QString nameOf(const QWidget *field)
{
    return field->objectName().isEmpty() ? QString::fromLatin1(field->metaObject()->className())
                                         : field->objectName();
}

bool shownActive(QWidget *window)
{
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

} // namespace

class TestTyping : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void registerAndOrderScreens_data();
    void registerAndOrderScreens();
    void textTypedAtTheBoxOfTheFieldLeft_data();
    void textTypedAtTheBoxOfTheFieldLeft();
    void figureTypedAtTheBoxOfTheFieldLeft_data();
    void figureTypedAtTheBoxOfTheFieldLeft();
    void tabLeavesTheField_data();
    void tabLeavesTheField();
    void headerButtonsTakeNoKeyboard();
    void figureTheProgramPutTakesTheFirstKey_data();
    void figureTheProgramPutTakesTheFirstKey();
    void blankTypedAtTheBoxOfTheButtonClicked_data();
    void blankTypedAtTheBoxOfTheButtonClicked();
    void aBoxOfAnUnknownCodeSendsNoTypingElsewhere_data();
    void aBoxOfAnUnknownCodeSendsNoTypingElsewhere();
};

void TestTyping::initTestCase()
{
    db::applyScript(tests::TestDatabase::connection(), QStringLiteral(":/db/demo.sql"));
}

void TestTyping::init()
{
    tests::TestCase::init();
    platform::DialogService::install(std::make_unique<TypedAtBoxes>());
    tests::dialogs().setLenient(true);
    CurrentProfileCode = QStringLiteral("1");
    CurrentUserCode = QStringLiteral("1");
    CurrentLogin = QStringLiteral("ADMIN");
}

void TestTyping::cleanup()
{
    platform::DialogService::install(std::make_unique<tests::ScriptedDialogs>());
    tests::TestCase::cleanup();
}

void TestTyping::registerAndOrderScreens_data()
{
    QTest::addColumn<QString>("name");
    for (const QString &name : platform::WindowRegistry::instance().names())
        QTest::newRow(qPrintable(name)) << name;
}

// After "Novo", each field the screen lets the clerk type into, clicked and
// typed into at once: the key reaches it, whatever box leaving the field
// before raised (answered with Esc once the key met it), and takes the place
// of a zero the field held.
void TestTyping::registerAndOrderScreens()
{
    QFETCH(QString, name);
    std::unique_ptr<QDialog> window = platform::WindowRegistry::instance().create(name, nullptr);
    QVERIFY(window);
    handOff(window.get());
    QVERIFY(shownActive(window.get()));
    const auto close = qScopeGuard([&] {
        if (window)
            window->close();
    });
    QAbstractButton *novo = newButton(window.get());
    if (!novo)
        return; // neither a register nor an order screen
    QTest::mouseClick(novo, Qt::LeftButton);
    QStringList lost;
    for (const QPointer<QWidget> &field : typedFields(window.get())) {
        if (!field || !window->isVisible() || !takesTyping(field))
            continue;
        boxes().texts.clear();
        // A field holding only the zero the program put there takes the
        // key in its place, as after Tab.
        QString before;
        const QString reached = clickAndType(field, QStringLiteral("7"), &before);
        const bool zero = isZero(before);
        const QString arrived = field ? textOf(field) : QString();
        // A field the step of the field left closed to typing (a CPF once a
        // CNPJ is there) takes nothing; the box said why.
        if (!field || !takesTyping(field))
            continue;
        QString how;
        if (reached != u"7")
            how = QStringLiteral("chegou \"%1\" de \"7\"").arg(reached);
        else if (zero && arrived != u"7")
            how = QStringLiteral("o \"7\" ficou ao lado do zero: \"%1\"").arg(arrived);
        // What the key made of the field is still there once the window has
        // the keyboard back.
        else if (window->isVisible() && (window->isActiveWindow() || QTest::qWaitForWindowActive(window.get()))
                 && field && field->hasFocus() && textOf(field) != arrived)
            how = QStringLiteral("o \"7\" deu \"%1\", que virou \"%2\"").arg(arrived, textOf(field));
        if (!how.isEmpty())
            lost << QStringLiteral("%1: %2%3")
                        .arg(nameOf(field), how,
                             boxes().texts.isEmpty()
                                 ? QString()
                                 : QStringLiteral(" (caixa: %1)").arg(boxes().texts.join(u" / ")));
    }
    if (!lost.isEmpty())
        QFAIL(qPrintable(name + QStringLiteral(":\n    ") + lost.join(QStringLiteral("\n    "))));
}

// A digit typed into the CPF and erased: the CPF is left empty by the
// clerk, so the click that leaves it asks its question (one nobody typed
// into asks nothing).
static void eraseTypedCpf(TfrmCadastroClientes &w)
{
    QTest::keyClick(w.edtCpf, Qt::Key_1);
    QTest::keyClick(w.edtCpf, Qt::Key_Backspace);
}

// The two cases met on a first day: a new customer's name typed after the
// CPF was left empty, and the observation of an order brought back, typed
// after a product code that names no product. Each field left asks its
// question; the text typed meanwhile waits for the answer.
void TestTyping::textTypedAtTheBoxOfTheFieldLeft_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("question");
    QTest::newRow("nome_do_cliente_novo")
        << QStringLiteral("clientes") << QStringLiteral("MARIA DAS GRACAS SOUSA")
        << QStringLiteral("Não foi digitado valores no campo de CPF deseja cadastrar o cliente mesmo assim?");
    QTest::newRow("obs_do_pedido_trazido_de_volta")
        << QStringLiteral("pedido") << QStringLiteral("ENTREGAR NA LOJA")
        << QStringLiteral("Este produto não foi encontrado. Deseja procurar em uma lista agora?");
}

void TestTyping::textTypedAtTheBoxOfTheFieldLeft()
{
    QFETCH(QString, screen);
    QFETCH(QString, typed);
    QFETCH(QString, question);
    if (screen == u"clientes") {
        TfrmCadastroClientes w;
        QVERIFY(shownActive(&w));
        // "Sim" to PESSOA FÍSICA, the CPF left empty, then "Sim" again.
        boxes().answer = Qt::Key_Return;
        w.btnNovo->click();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QVERIFY(w.edtCpf->hasFocus());
        eraseTypedCpf(w);
        boxes().texts.clear();
        QCOMPARE(clickAndType(w.edtCliente, typed), typed);
        QCOMPARE(boxes().texts, QStringList{question});
        QCOMPARE(w.edtCliente->text(), typed);
        QCOMPARE(w.table()->FieldByName(QStringLiteral("cliente")).AsString(), typed);
        w.btnCancelar->click();
        return;
    }
    const auto forget = demoOrder(900, 1);
    TfrmVendasNQ w;
    QVERIFY(shownActive(&w));
    QVERIFY(w.reloadOrder(900));
    QVERIFY(w.edtCodProd->hasFocus());
    w.edtCodProd->selectAll();
    QTest::keyClicks(w.edtCodProd, QStringLiteral("XX9999"));
    // The double-click that opens the observation gives it the keyboard:
    // the reference is left then, its question standing while the clerk types.
    boxes().texts.clear();
    const KeysReaching keys(w.Memo1);
    boxes().typeAhead = typed;
    QTest::mouseDClick(w.Memo1->viewport(), Qt::LeftButton);
    if (!boxes().typeAhead.isEmpty())
        typeAtTheKeyboard(w.Memo1, std::exchange(boxes().typeAhead, {}));
    QVERIFY(w.Memo1->isEnabled());
    QCOMPARE(keys.text, typed);
    QCOMPARE(boxes().texts, QStringList{question});
    QCOMPARE(w.Memo1->toPlainText(), typed);
}

// A figure typed at the box of the field left reaches its field as if typed
// there after the box: one the field takes is stored, one it refuses stays in
// the field until it is left, and is refused then with the field's message.
void TestTyping::figureTypedAtTheBoxOfTheFieldLeft_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("clickYes");
    QTest::addColumn<QString>("refusal");
    const QString refusal =
        QStringLiteral("'12,345' não é um valor válido: informe um valor sem casas decimais.");
    QTest::newRow("recusado_sim_por_enter") << QStringLiteral("12,345") << false << refusal;
    QTest::newRow("recusado_sim_clicado") << QStringLiteral("12,345") << true << refusal;
    QTest::newRow("aceito_sim_por_enter") << QStringLiteral("12") << false << QString();
    QTest::newRow("aceito_sim_clicado") << QStringLiteral("12") << true << QString();
}

void TestTyping::figureTypedAtTheBoxOfTheFieldLeft()
{
    QFETCH(QString, typed);
    QFETCH(bool, clickYes);
    QFETCH(QString, refusal);
    TfrmCadastroClientes w;
    QVERIFY(shownActive(&w));
    boxes().answer = Qt::Key_Return;
    boxes().clickYes = clickYes;
    w.btnNovo->click();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QVERIFY(w.edtCpf->hasFocus());
    eraseTypedCpf(w);
    boxes().texts.clear();
    QCOMPARE(clickAndType(w.edtPercIcms, typed), typed);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(boxes().texts,
             QStringList{QStringLiteral("Não foi digitado valores no campo de CPF deseja cadastrar o "
                                        "cliente mesmo assim?")});
    QVERIFY(w.edtPercIcms->hasFocus());
    QCOMPARE(w.edtPercIcms->text(), typed);

    boxes().texts.clear();
    QTest::keyClick(w.windowHandle(), Qt::Key_Tab);
    const platform::Field &icms = w.table()->FieldByName(QStringLiteral("PercICMS"));
    if (refusal.isEmpty()) {
        QCOMPARE(boxes().texts, QStringList());
        QCOMPARE(icms.AsString(), typed);
    } else {
        QCOMPARE(boxes().texts, QStringList{refusal});
        QVERIFY(w.edtPercIcms->hasFocus());
        QCOMPARE(w.edtPercIcms->text(), typed);
        QVERIFY(icms.IsNull());
    }
    w.btnCancelar->click();
}

// Tab as the window system sends it, its character with it ("\t"): it
// moves to the next control from every field of every registered window
// (after "Novo" where there is one), running the field's exit step, and never
// stays in the field as a character a key filter of the field dropped.
void TestTyping::tabLeavesTheField_data()
{
    registerAndOrderScreens_data();
}

void TestTyping::tabLeavesTheField()
{
    QFETCH(QString, name);
    std::unique_ptr<QDialog> window = platform::WindowRegistry::instance().create(name, nullptr);
    QVERIFY(window);
    handOff(window.get());
    QVERIFY(shownActive(window.get()));
    const auto close = qScopeGuard([&] {
        if (window)
            window->close();
    });
    if (QAbstractButton *novo = newButton(window.get()))
        QTest::mouseClick(novo, Qt::LeftButton);
    QStringList kept;
    for (const QPointer<QWidget> &field : typedFields(window.get())) {
        if (!field || !window->isVisible() || !takesTyping(field))
            continue;
        field->setFocus(Qt::OtherFocusReason);
        if (!field || !field->hasFocus() || !window->isActiveWindow())
            continue; // a step of the field left sent the focus elsewhere
        FocusLeaving leaving(field);
        pressTab(window.get());
        if (field && !leaving.left && hasOtherTabStop(window.get(), field))
            kept << nameOf(field);
    }
    QVERIFY2(kept.isEmpty(), qPrintable(name + QStringLiteral(": o Tab ficou em ") + kept.join(u", ")));
}

// The command buttons of every registered window's header take no keyboard
// focus: kept after their click, or reached by Tab, a blank or Enter meant
// for a field pressed them again (a search's pick, then Salvar). Their keys
// and clicks still work.
void TestTyping::headerButtonsTakeNoKeyboard()
{
    QStringList focusable;
    for (const QString &name : platform::WindowRegistry::instance().names()) {
        std::unique_ptr<QDialog> window = platform::WindowRegistry::instance().create(name, nullptr);
        QVERIFY(window);
        auto *screen = qobject_cast<TfrmModelo *>(window.get());
        if (!screen)
            continue;
        handOff(window.get());
        window->show();
        for (QAbstractButton *b : screen->Panel1->findChildren<QAbstractButton *>()) {
            if ((qobject_cast<QPushButton *>(b) || qobject_cast<QToolButton *>(b)) &&
                b->focusPolicy() != Qt::NoFocus)
                focusable << name + u'.' + nameOf(b);
        }
        window->close();
    }
    QVERIFY2(focusable.isEmpty(), qPrintable(focusable.join(QStringLiteral(", "))));
}

// A field holding what the program put there (its "0", the quantity of 1
// proposed once the reference is left) takes the clerk's first key in its
// place when clicked and typed into, capitals typed with Shift as a keyboard
// sends them: "AN0003", not "0AN000"; "2", not "21,000".
void TestTyping::figureTheProgramPutTakesTheFirstKey_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("referencia_com_shift") << QStringLiteral("edtCodProd") << QStringLiteral("AN0003")
                                          << QStringLiteral("AN0003");
    QTest::newRow("quantidade_proposta") << QStringLiteral("edtQt") << QStringLiteral("2") << QStringLiteral("2");
}

void TestTyping::figureTheProgramPutTakesTheFirstKey()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    TfrmVendasNQ w;
    QVERIFY(shownActive(&w));
    QTest::mouseClick(w.sbNovo, Qt::LeftButton);
    clickAndType(w.dbedtCodCli, QStringLiteral("2"));
    if (field == u"edtQt") {
        clickAndType(w.edtCodProd, QStringLiteral("AN0003"));
        pressTab(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(w.edtQt->text().section(u',', 0, 0), QStringLiteral("1"));
    }
    auto *edit = w.findChild<QLineEdit *>(field);
    QVERIFY(edit);
    // The "0" a Save or a Cancel leaves in the reference for the next order.
    if (field == u"edtCodProd")
        edit->setText(QStringLiteral("0"));
    QCOMPARE(clickAndType(edit, typed), typed);
    QCOMPARE(edit->text(), kept);
    w.sbCancelar->click();
}

// A box is mostly raised by the button just clicked, which keeps the
// focus: a blank typed while the box stands is no second click of that
// button once the box is answered. The partial receipt's "Processar
// Recebimento" asks first; answered "Não" by Enter nothing is written, and
// "Sim" writes the receipt once.
void TestTyping::blankTypedAtTheBoxOfTheButtonClicked_data()
{
    const QString ask = QStringLiteral("Deseja processar esse recebimento?");
    QTest::addColumn<bool>("clickYes");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<int>("written");
    QTest::newRow("nao_por_enter") << false << QStringList{ask} << 0;
    QTest::newRow("sim_clicado") << true
                                 << QStringList{ask, QStringLiteral("Operação concluída com sucesso!!!")} << 1;
}

void TestTyping::blankTypedAtTheBoxOfTheButtonClicked()
{
    QFETCH(bool, clickYes);
    QFETCH(QStringList, shown);
    QFETCH(int, written);
    tests::exec(QStringLiteral("delete from contasreceber where codrec = 990001 or CodRecOrig = 990001"));
    tests::exec(QStringLiteral("insert into contasreceber (codrec, codcli, parcela, vlliq, dtvencimento) "
                               "values (990001, 1, 1, 100, '2026-04-01')"));
    // Received into the user's cash box.
    CurrentCashAccount = QStringLiteral("1");
    const auto noCashBox = qScopeGuard([] { CurrentCashAccount.clear(); });
    TfrmQuitarParcial w;
    w.prepare({.codrec = 990001,
               .cliente = QStringLiteral("CLIENTE"),
               .dtvencimento = QDate(2026, 4, 1),
               .vlliq = platform::Money(100),
               .moeda = QStringLiteral("D")});
    QVERIFY(shownActive(&w));
    w.Edit1->setFocus();
    QTest::keyClicks(w.Edit1, QStringLiteral("30"));
    QTest::keyClick(w.windowHandle(), Qt::Key_Tab);
    QVERIFY(w.btnProcessar->isEnabled());

    boxes().texts.clear();
    boxes().typeAhead = QStringLiteral(" ");
    boxes().answer = Qt::Key_Return;
    boxes().clickYes = clickYes;
    QTest::mouseClick(w.btnProcessar, Qt::LeftButton);
    QCOMPARE(boxes().texts, shown);
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from contasreceber where CodRecOrig = 990001")).toInt(),
             written);
}

// An unknown code typed, then a click on another field: the code's question
// comes, and the clicks given to the window while it stands are the box's
// (the window behind takes none, as on any desktop). After "Não" the typing
// goes where the clerk clicked last, the field that raised no question; a
// click after the box takes the keyboard at once. "Cancelar" then tells only
// its own texts, none of a field it closed, and the next click acts.
void TestTyping::aBoxOfAnUnknownCodeSendsNoTypingElsewhere_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("codeField");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("clicked");
    QTest::addColumn<QStringList>("atBox");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("later");
    QTest::addColumn<QString>("laterTyped");
    QTest::addColumn<QStringList>("cancelled");
    QTest::newRow("contas_a_pagar")
        << QStringLiteral("TfrmCadastroContasAPagar") << QStringLiteral("edtCodFornec")
        << QStringLiteral("Não foi encontrada esse fornecedor em nossos registros, deseja procurar em uma lista?")
        << QStringLiteral("edtHistorico")
        << QStringList{QStringLiteral("edtContaGerencial"), QStringLiteral("edtValor"), QStringLiteral("edtDtVenc")}
        << QStringLiteral("COMPRA DE MATERIAL") << QStringLiteral("edtContaGerencial")
        << QStringLiteral("3COMPRA D") << QStringList{QStringLiteral("Procedimento cancelado com sucesso.")};
    QTest::newRow("nota_de_servico")
        << QStringLiteral("TfrmGeradorNFServico") << QStringLiteral("edtCodCli")
        << QStringLiteral("Não foi encontrado esse cliente. Deseja procurá-lo em uma lista?")
        << QStringLiteral("edtNumNota") << QStringList{QStringLiteral("edtHrEmissao"), QStringLiteral("edtDtEmissao")}
        << QStringLiteral("77") << QStringLiteral("edtQuantidade") << QStringLiteral("3")
        << QStringList{QStringLiteral("Deseja Cancelar este processo?")};
}

void TestTyping::aBoxOfAnUnknownCodeSendsNoTypingElsewhere()
{
    QFETCH(QString, window);
    QFETCH(QString, codeField);
    QFETCH(QString, question);
    QFETCH(QString, clicked);
    QFETCH(QStringList, atBox);
    QFETCH(QString, typed);
    QFETCH(QString, later);
    QFETCH(QString, laterTyped);
    QFETCH(QStringList, cancelled);
    std::unique_ptr<QDialog> w = platform::WindowRegistry::instance().create(window, nullptr);
    QVERIFY(w);
    QVERIFY(shownActive(w.get()));
    const auto field = [&](const QString &name) { return w->findChild<QLineEdit *>(name); };
    auto *novo = w->findChild<QAbstractButton *>(QStringLiteral("btnNovo"));
    auto *cancelar = w->findChild<QAbstractButton *>(QStringLiteral("btnCancelar"));
    QVERIFY(novo && cancelar && field(codeField) && field(clicked) && field(later));
    QTest::mouseClick(novo, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), field(codeField));
    QTest::keyClicks(field(codeField), QStringLiteral("999"));

    boxes().texts.clear();
    boxes().answer = Qt::Key_Escape;
    QStringList before;
    for (const QString &name : std::as_const(atBox)) {
        boxes().clicksAtBox << field(name);
        before << field(name)->text();
    }
    QTest::mouseClick(field(clicked), Qt::LeftButton, {}, QPoint(4, field(clicked)->height() / 2));
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    QCOMPARE(boxes().texts, QStringList{question});
    QCOMPARE(QApplication::focusWidget(), field(clicked));
    typeAtTheKeyboard(w.get(), typed);
    QCOMPARE(field(clicked)->text(), typed);
    QStringList after;
    for (const QString &name : std::as_const(atBox))
        after << field(name)->text();
    QCOMPARE(after, before);
    QCOMPARE(field(codeField)->text(), QStringLiteral("999"));

    QTest::mouseClick(field(later), Qt::LeftButton, {}, QPoint(4, field(later)->height() / 2));
    QCOMPARE(QApplication::focusWidget(), field(later));
    typeAtTheKeyboard(w.get(), laterTyped);
    QCOMPARE(field(later)->text(), laterTyped);
    QCOMPARE(boxes().texts, QStringList{question});

    boxes().texts.clear();
    boxes().answer = Qt::Key_Return;
    QTest::mouseClick(cancelar, Qt::LeftButton);
    QCOMPARE(boxes().texts, cancelled);
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    QVERIFY(!cancelar->isEnabled());
    boxes().texts.clear();
    QTest::mouseClick(novo, Qt::LeftButton);
    QCOMPARE(boxes().texts, QStringList());
    QVERIFY(cancelar->isEnabled());
    QCOMPARE(QApplication::focusWidget(), field(codeField));
    QTest::mouseClick(cancelar, Qt::LeftButton);
}

TARVELO_TEST_MAIN(TestTyping)
#include "tst_typing.moc"
