/*
 * Checks that the main window's commands are enabled according to the profile of the logged-in
 * user, and that the parameters window opens from the menu. A profile and its user are seeded
 * once; each data row then rewrites the profile's customer right before it builds a window and
 * logs in. Handlers for modal windows are set before the action that opens them, and note what
 * they see in local variables that are checked once the action returns.
 */
#include "tests/app/shellfixture.h"
#include "tests/support/seed.h"
#include "tests/support/testsupport.h"

#include "app/actionlist.h"
#include "app/shell/tfrmparametros.h"
#include "app/tfrmpincipal.h"
#include "platform/windowregistry.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>

namespace {

// The customer register belongs to another folder; this stands in for it.
class StandIn : public QDialog
{
    Q_OBJECT
public:
    using QDialog::QDialog;
};

const bool customersRegistered = platform::WindowRegistry::instance().add(
    QStringLiteral("TfrmCadastroClientes"), [](QWidget *owner) { return new StandIn(owner); });

constexpr int kProfile = 2;

QAction *menuItem(QMenuBar *bar, const QStringList &path)
{
    QList<QAction *> items = bar->actions();
    QAction *found = nullptr;
    for (const QString &caption : path) {
        // Cleared at each level, so a caption missing from a submenu gives null and not the parent
        // found one step earlier.
        found = nullptr;
        for (QAction *item : items) {
            // Texts are compared raw, mnemonic included: "&Empresa" matches the item, "Empresa"
            // would not.
            if (item->text() == caption)
                found = item;
        }
        if (!found)
            return nullptr;
        if (found->menu())
            items = found->menu()->actions();
    }
    return found;
}

} // namespace

class TestPrincipalCommands : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void actionsFollowTheLoggedInUser_data();
    void actionsFollowTheLoggedInUser();
    void parametersOpenFromTheMenu();

private:
    std::unique_ptr<tests::ProgramFolder> m_folder;
};

void TestPrincipalCommands::initTestCase()
{
    tests::seedProfile(kProfile, QStringLiteral("BALCAO"), {QStringLiteral("cadparametro")});
    tests::seedUser(2, QStringLiteral("BALCAO"), tests::quickHash(QStringLiteral("b1")), kProfile);
}

void TestPrincipalCommands::init()
{
    // QtTest runs this before each data row as well, so a row starts with reset program state and
    // a new folder.
    tests::TestCase::init();
    shelltest::resetProgramState();
    m_folder = std::make_unique<tests::ProgramFolder>();
}

void TestPrincipalCommands::cleanup()
{
    // Released in the reverse order of init: the folder goes before the base class cleans up.
    m_folder.reset();
    tests::TestCase::cleanup();
}

void TestPrincipalCommands::actionsFollowTheLoggedInUser_data()
{
    QTest::addColumn<QVariant>("customersRight");
    QTest::addColumn<bool>("customersEnabled");
    QTest::newRow("clientes_S") << QVariant(QStringLiteral("S")) << true;
    // Only a capital "S" grants the right; a small "s" and a null both leave the command disabled.
    QTest::newRow("clientes_s") << QVariant(QStringLiteral("s")) << false;
    QTest::newRow("clientes_nulo") << QVariant() << false;
}

void TestPrincipalCommands::actionsFollowTheLoggedInUser()
{
    QFETCH(QVariant, customersRight);
    QFETCH(bool, customersEnabled);
    // The seeded profile outlives a data row, so each row sets the right itself, ahead of the
    // login.
    tests::exec(QStringLiteral("update cadperfil set cadclient = ? where codperfil = ?"),
                {customersRight, kProfile});
    shelltest::MainWindow window;
    TActionList *actions = window->Action1;
    QCOMPARE(actions->actions().size(), 193);
    QCOMPARE(actions->actions().first()->objectName(), QStringLiteral("CadFuncionario"));
    QCOMPARE(actions->actions().last()->objectName(), QStringLiteral("IntSysPDV"));
    QVERIFY(!actions->find(QStringLiteral("CadParametro"))->isEnabled()); // nobody yet
    QVERIFY(!window->AdvGlowButton6->isEnabled()); // the order search is not in the program

    QVERIFY(shelltest::login(window.get(), QStringLiteral("BALCAO"), QStringLiteral("b1")));
    QVERIFY(actions->find(QStringLiteral("CadParametro"))->isEnabled());
    QVERIFY(!actions->find(QStringLiteral("CadUsuario"))->isEnabled());
    QCOMPARE(window->AdvGlowButton1->isEnabled(), customersEnabled);
    QCOMPARE(menuItem(window->MainMenu1, {QStringLiteral("Cadastros"), QStringLiteral("Clientes")})
                 ->isEnabled(),
             customersEnabled);

    // Logoff forgets the rights while the login is shown again.
    bool clearedDuringLogin = false;
    // The flag starts false, so the test also fails if no login appears. The button half of the
    // check tells something only in the "clientes_S" row, where the button was enabled before.
    tests::dialogs().onModal(QStringLiteral("TLogin"), [&](QDialog *login) {
        clearedDuringLogin = !actions->find(QStringLiteral("CadParametro"))->isEnabled() &&
                             !window->AdvGlowButton1->isEnabled();
        login->reject();
        return -1;
    });
    window->Logoff1->trigger();
    QVERIFY(clearedDuringLogin);
}

void TestPrincipalCommands::parametersOpenFromTheMenu()
{
    shelltest::MainWindow window;
    QVERIFY(shelltest::login(window.get(), QStringLiteral("ADMIN"), QStringLiteral("admin")));
    QAction *item =
        menuItem(window->MainMenu1, {QStringLiteral("Cadastros"), QStringLiteral("&Empresa"),
                                     QStringLiteral("Cadastro de Parâmetros")});
    QVERIFY(item);
    QVERIFY(item->isEnabled());
    QWidget *owner = nullptr;
    // Starts true, as the owner starts null, so the checks below fail if the window never opens.
    bool sectionButtonEnabled = true;
    tests::dialogs().onModal(QStringLiteral("TfrmParametros"), [&](QDialog *d) {
        auto *parameters = static_cast<TfrmParametros *>(d);
        owner = parameters->parentWidget();
        sectionButtonEnabled = parameters->btnCadSecao->isEnabled();
        parameters->btnSair->click();
        return -1;
    });
    item->trigger();
    QCOMPARE(owner, static_cast<QWidget *>(window.get()));
    // The section register is the main window's command, greyed like it
    // while its window is not in the program.
    QVERIFY(!sectionButtonEnabled);
}

TARVELO_TEST_MAIN(TestPrincipalCommands)
#include "tst_principalcommands.moc"
