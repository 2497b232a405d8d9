// Every window the program registers, opened alone on a 1280 x 800 screen and
// looked at as a person would: nothing squashed, cut or drawn over something
// else. A screen added later is checked by being registered.

#include "tests/app/shellfixture.h"
#include "tests/support/layoutcheck.h"
#include "tests/support/seed.h"
#include "tests/support/testsupport.h"

#include "app/handoffs.h"
#include "app/searchpick.h"
#include "app/tlogin.h"
#include "db/schema.h"
#include "finance/payables/tfrmbaixadetituloapagar.h"
#include "platform/dialogs.h"
#include "platform/windowregistry.h"

#include <QComboBox>
#include <QDialog>
#include <QInputDialog>
#include <QDir>
#include <QRegularExpression>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Windows that cannot be opened alone, each with the reason; the test says
// which it leaves out.
const QStringList kSkipped = {};

// What the windows that take values from their openers are given: rows of
// the demo company.
void handOff(QDialog *window)
{
    if (auto *w = dynamic_cast<platform::Takes<CustomerCard> *>(window))
        w->prepare(CustomerCard{2});
    if (auto *w = dynamic_cast<platform::Takes<OrderOfTitle> *>(window))
        w->prepare(OrderOfTitle{1});
    if (auto *w = dynamic_cast<platform::Takes<RouteDestination> *>(window))
        w->prepare(RouteDestination{QStringLiteral("RUA DAS FLORES, 100, CENTRO, FORTALEZA, CE")});
    if (auto *w = dynamic_cast<platform::Takes<SearchTarget> *>(window))
        w->prepare(SearchTarget{});
    if (auto *w = dynamic_cast<platform::Takes<ChosenInvoice> *>(window))
        w->prepare(ChosenInvoice{1, 1, 1});
}

// With TARVELO_TELAS naming a folder, each window is saved there as a
// picture, page by page, for a person to look at.
std::function<void(const QString &)> pictures(QWidget *window, const QString &name)
{
    const QString folder = qEnvironmentVariable("TARVELO_TELAS");
    if (folder.isEmpty())
        return {};
    return [=](const QString &page) {
        QString file = page.isEmpty() ? name : name + u'-' + page;
        file.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]")), QStringLiteral("_"));
        window->grab().save(QDir(folder).filePath(file + QStringLiteral(".png")));
    };
}

QString report(const QString &window, const QStringList &problems)
{
    return window + QStringLiteral(":\n    ") + problems.join(QStringLiteral("\n    "));
}

// A window laid out by hand the way the screens must not be: fields lower than
// their text, a caption cut, a radio group squashed to a line, two labels on
// one spot, a memo lower than a line.
class SquashedWindow : public QDialog
{
public:
    SquashedWindow()
    {
        resize(400, 300);
        auto *price = new QLineEdit(QStringLiteral("350,75"), this);
        price->setObjectName(QStringLiteral("edtPreco"));
        price->setGeometry(10, 10, 120, 4);
        auto *caption = new QLabel(QStringLiteral("Nome / Razão Social:"), this);
        caption->setGeometry(10, 40, 60, 20);
        auto *first = new QLabel(QStringLiteral("Compra (R$):"), this);
        first->setGeometry(10, 80, 100, 20);
        auto *second = new QLabel(QStringLiteral("Mão de Obra (R$):"), this);
        second->setGeometry(10, 85, 120, 20);
        auto *memo = new QPlainTextEdit(this);
        memo->setObjectName(QStringLiteral("memObs"));
        memo->setGeometry(10, 140, 200, 12);
        // Not faults: a legend's colour mark, a tab bar the window hides.
        auto *mark = new QLineEdit(this);
        mark->setObjectName(QStringLiteral("edtCor"));
        mark->setReadOnly(true);
        mark->setFocusPolicy(Qt::NoFocus);
        mark->setGeometry(10, 170, 9, 9);
        auto *pages = new QTabWidget(this);
        pages->addTab(new QWidget, QStringLiteral("Títulos de Fornecedores Vencendo Hoje"));
        pages->addTab(new QWidget, QStringLiteral("Títulos de Clientes Vencidos"));
        pages->tabBar()->hide();
        pages->setGeometry(10, 200, 60, 60);
        // A drop-down as wide as the description it shows first, not its
        // widest; a caption whose field is hidden.
        auto *cfop = new QComboBox(this);
        cfop->setObjectName(QStringLiteral("cbCFOP"));
        cfop->addItems({QStringLiteral("ABC"),
                        QStringLiteral("VENDA DE MERCADORIA ADQUIRIDA OU RECEBIDA DE TERCEIROS")});
        cfop->setGeometry(100, 200, 80, 24);
        auto *cheque = new QLabel(QStringLiteral("Nº Cheque:"), this);
        cheque->setGeometry(200, 10, 80, 20);
        auto *number = new QLineEdit(this);
        number->setObjectName(QStringLiteral("edtNumCheque"));
        cheque->setBuddy(number);
        number->hide();
        setWindowTitle(QStringLiteral("Informe a quantidade de peças que o cliente devolveu hoje"));
    }
};

} // namespace

class TestLayout : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void registeredWindow_data();
    void registeredWindow();
    void mainWindowAndLogin();
    void inputBoxKeepsItsTitle();
    void payableShownWhole();
    void squashedWindowIsFound();

private:
    std::unique_ptr<tests::ProgramFolder> m_folder;
};

void TestLayout::initTestCase()
{
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    QVERIFY2(screen == QSize(1280, 800),
             "a tela deve ser 1280x800: rode pelo ctest (QT_QPA_PLATFORM com configfile)");
    db::applyScript(tests::TestDatabase::connection(), QStringLiteral(":/db/demo.sql"));
    for (const QString &name : kSkipped)
        qInfo("fora da verificação: %s", qPrintable(name));
}

void TestLayout::init()
{
    tests::TestCase::init();
    tests::dialogs().setLenient(true);
}

void TestLayout::cleanup()
{
    tests::dialogs().setLenient(false);
    tests::TestCase::cleanup();
}

void TestLayout::registeredWindow_data()
{
    QTest::addColumn<QString>("name");
    for (const QString &name : platform::WindowRegistry::instance().names()) {
        if (!kSkipped.contains(name))
            QTest::newRow(qPrintable(name)) << name;
    }
}

void TestLayout::registeredWindow()
{
    QFETCH(QString, name);
    std::unique_ptr<QDialog> window = platform::WindowRegistry::instance().create(name, nullptr);
    QVERIFY(window);
    handOff(window.get());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    const QStringList problems =
        tests::layoutProblems(window.get(), pictures(window.get(), name));
    window->close();
    for (const tests::RecordedDialog &d : tests::dialogs().take())
        qInfo("%s mostrou: %s", qPrintable(name), qPrintable(d.text));
    if (!problems.isEmpty())
        QFAIL(qPrintable(report(name, problems)));
}

// The two windows the program makes before any other: the login over the
// main window, which opens maximised.
void TestLayout::mainWindowAndLogin()
{
    m_folder = std::make_unique<tests::ProgramFolder>();
    shelltest::resetProgramState();
    shelltest::MainWindow main;
    QVERIFY(main->started());
    QStringList loginProblems;
    tests::dialogs().onModal(QStringLiteral("TLogin"), [&](QDialog *login) {
        (void)QTest::qWaitForWindowExposed(login);
        loginProblems = tests::layoutProblems(login, pictures(login, QStringLiteral("TLogin")));
        return shelltest::typeLogin(QStringLiteral("ADMIN"), QStringLiteral("admin"))(login);
    });
    main->show();
    QVERIFY(main->ShowLogin());
    QVERIFY(QTest::qWaitForWindowExposed(main.get()));
    QVERIFY(main->isMaximized());
    const QStringList mainProblems =
        tests::layoutProblems(main.get(), pictures(main.get(), QStringLiteral("TfrmPincipal")));
    main->hide();
    m_folder.reset();
    QStringList all;
    if (!loginProblems.isEmpty())
        all << report(QStringLiteral("TLogin"), loginProblems);
    if (!mainProblems.isEmpty())
        all << report(QStringLiteral("TfrmPincipal"), mainProblems);
    if (!all.isEmpty())
        QFAIL(qPrintable(all.join(u'\n')));
}

// The quantity box of the sales order: its title whole on the frame.
void TestLayout::inputBoxKeepsItsTitle()
{
    for (const QString &title : {QStringLiteral("Informe a quantidade"),
                                 QStringLiteral("Informe a quantidade de Troca")}) {
        const auto box = platform::inputDialog(nullptr, title, QStringLiteral("Quantidade"),
                                               QStringLiteral("1"), false);
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        const QStringList problems = tests::layoutProblems(box.get(), pictures(box.get(), title));
        box->close();
        if (!problems.isEmpty())
            QFAIL(qPrintable(report(title, problems)));
    }
}

// A payable of the demo's supplier chosen for its settlement: the supplier's
// name, CNPJ and address shown whole, which the window opened alone leaves empty.
void TestLayout::payableShownWhole()
{
    tests::exec(QStringLiteral(
        "insert into contaspagar (codfornec, dtlancamento, dtvencimento, valor, historico, codconta, "
        "tipo) values (1, '2026-03-10', '2026-03-20', 1234.56, 'NOTA 4512 - FOLHEADOS', 3, 'F')"));
    TfrmBaixaDeTituloAPagar window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.btnMostrarTodosClick();
    window.DBGrid1DblClick();
    const QStringList problems =
        tests::layoutProblems(&window, pictures(&window, QStringLiteral("TfrmBaixaDeTituloAPagar-titulo")));
    window.close();
    tests::dialogs().take();
    tests::exec(QStringLiteral("delete from contaspagar"));
    if (!problems.isEmpty())
        QFAIL(qPrintable(report(QStringLiteral("TfrmBaixaDeTituloAPagar com um título"), problems)));
}

// The check itself: a window squashed by hand is caught on every count.
void TestLayout::squashedWindowIsFound()
{
    SquashedWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QString problems = tests::layoutProblems(&window).join(u'\n');
    QVERIFY2(problems.contains(u"QLineEdit edtPreco \"350,75\": campo menor que o seu texto"),
             qPrintable(problems));
    QVERIFY2(problems.contains(u"QLabel \"Nome / Razão Social:\": texto cortado"),
             qPrintable(problems));
    QVERIFY2(problems.contains(u"QLabel \"Compra (R$):\" sobre QLabel \"Mão de Obra (R$):\""),
             qPrintable(problems));
    QVERIFY2(problems.contains(u"QPlainTextEdit memObs: menor que o mínimo"), qPrintable(problems));
    QVERIFY2(problems.contains(u"QComboBox cbCFOP \"ABC\": lista menor que o seu texto"),
             qPrintable(problems));
    QVERIFY2(problems.contains(u"QLabel \"Nº Cheque:\": legenda sem o seu campo"), qPrintable(problems));
    QVERIFY2(problems.contains(u"título \"Informe a quantidade de peças que o cliente devolveu hoje\" cortado"),
             qPrintable(problems));
    QVERIFY2(!problems.contains(u"edtCor"), qPrintable(problems));
    QVERIFY2(!problems.contains(u"aba"), qPrintable(problems));
}

TARVELO_TEST_MAIN(TestLayout)
#include "tst_layout.moc"
