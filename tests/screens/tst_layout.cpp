// Every window the program registers, opened alone on a 1280 x 800 screen and
// looked at as a person would: nothing squashed, cut or drawn over something
// else. A screen added later is checked by being registered.

#include "tests/app/shellfixture.h"
#include "tests/screens/demorows.h"
#include "tests/support/layoutcheck.h"
#include "tests/support/seed.h"
#include "tests/support/testsupport.h"
#include "tests/support/widgets.h"

#include "app/handoffs.h"
#include "app/searchdialog.h"
#include "app/searchpick.h"
#include "app/tlogin.h"
#include "core/fiscal/outgoinginvoice.h"
#include "db/schema.h"
#include "finance/payables/tfrmbaixadetituloapagar.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"
#include "platform/dialogs.h"
#include "platform/print/chart.h"
#include "platform/print/graphicreport.h"
#include "platform/radiogroup.h"
#include "platform/windowregistry.h"
#include "core/session/logincontext.h"
#include "registers/products/tfrmcustos.h"
#include "sales/entry/tfrmvendasnq.h"
#include "reports/stock/tfrmanaliseestoque.h"
#include "stock/receipt/tfrmentmercadoria.h"

#include <QApplication>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QInputDialog>
#include <QDir>
#include <QRegularExpression>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QScopeGuard>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Windows that cannot be opened alone, each with the reason; the test says
// which it leaves out.
const QStringList kSkipped = {};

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

// A grid column titled by what the statement calls it: a column's name
// ("codprod", "TipoSaida"), a function over one ("SUM(pedidoitens.qt)",
// "count(*)") or a table's column ("pedido.vlliquido"), where a person
// expects a word of the screen's.
QStringList rawGridTitles(const QString &name, QWidget *window)
{
    static const QRegularExpression raw(QStringLiteral(
        "^[a-z_][a-z0-9_]*$|^[A-Z][a-z]+[A-Z][A-Za-z]*$|[A-Za-z_]\\([^)]*[a-z*.]|[a-z]\\.[a-z]"));
    // Titles the screens' design itself gives in these words.
    static const QStringList designed{QStringLiteral("CodCli"), QStringLiteral("DtPorte"),
                                      QStringLiteral("HrPorte"), QStringLiteral("CodUsuario")};
    // Grids whose design shows every column of their rows by its own name:
    // the orders of the NF-e from an order (the order's and the customer's
    // columns, whatever the tables hold).
    static const QStringList byName{QStringLiteral("TfrmProcura/DBGrid1")};
    QStringList found;
    for (const platform::DBGrid *grid : window->findChildren<platform::DBGrid *>()) {
        const platform::DatasetModel *model = grid->datasetModel();
        if (!model || grid->horizontalHeader()->isHidden()
            || byName.contains(name + u'/' + grid->objectName()))
            continue;
        for (int i = 0; i < model->columnCount(); ++i) {
            const QString title = model->headerData(i, Qt::Horizontal).toString();
            if (!grid->isColumnHidden(i) && !designed.contains(title) && raw.match(title).hasMatch())
                found << QStringLiteral("%1: coluna \"%2\"").arg(grid->objectName(), title);
        }
    }
    return found;
}

// The program's own message boxes, shown for real and looked at where they
// land on the screen, then closed; the windows the test drives stay scripted.
class PlacedBoxes : public tests::ScriptedDialogs
{
public:
    QStringList problems;
    QStringList texts;
    // The buttons the next boxes are answered with; the rest are refused.
    QList<QMessageBox::StandardButton> answers;

    platform::Button messageBox(QWidget *parent, const platform::MessageBoxRequest &request) override
    {
        texts << request.text;
        QTimer look;
        look.setInterval(10);
        QObject::connect(&look, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            look.stop();
            problems << tests::messagePlacementProblems(box);
            QAbstractButton *answer = answers.isEmpty() ? nullptr : box->button(answers.takeFirst());
            if (answer)
                answer->click();
            else
                box->reject();
        });
        look.start();
        return platform::WidgetDialogService().messageBox(parent, request);
    }
};

// Real boxes for as long as it stands, the scripted ones again afterwards.
struct PlacedBoxesInstalled
{
    PlacedBoxes *placed;
    PlacedBoxesInstalled()
    {
        auto boxes = std::make_unique<PlacedBoxes>();
        placed = boxes.get();
        platform::DialogService::install(std::move(boxes));
    }
    ~PlacedBoxesInstalled()
    {
        platform::DialogService::install(std::make_unique<tests::ScriptedDialogs>());
        tests::dialogs().setLenient(true);
    }
    PlacedBoxesInstalled(const PlacedBoxesInstalled &) = delete;
    PlacedBoxesInstalled &operator=(const PlacedBoxesInstalled &) = delete;
};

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
        // A caption broken in two, one with its colon doubled.
        auto *orphan = new QLabel(QStringLiteral("Digite o"), this);
        orphan->setGeometry(300, 40, 80, 20);
        auto *doubled = new QLabel(QStringLiteral("Nome Fantasia::"), this);
        doubled->setGeometry(300, 70, 100, 20);
        // A page wider than the window that shows it, on a screen with room
        // for both.
        auto *page = new QScrollArea(this);
        page->setObjectName(QStringLiteral("scrPagina"));
        auto *paper = new QWidget;
        paper->setFixedSize(700, 40);
        page->setWidget(paper);
        page->setGeometry(220, 200, 170, 90);
        // A pie too small for its slices' names.
        auto *pie = new QChartView(platform::createPieChart(
                                       {{QStringLiteral("ANEL APARADOR FOLHEADO"), 30},
                                        {QStringLiteral("ANEL MEIA ALIANÇA FOLHEADO"), 12}},
                                       {.marks = platform::PieMarks::LabelAndPercent, .legend = false}),
                                   this);
        pie->setObjectName(QStringLiteral("grfPizza"));
        pie->setGeometry(10, 300, 240, 180);
        resize(400, 500);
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
    void filledWindow_data();
    void filledWindow();
    void gridTitles_data() { registeredWindow_data(); }
    void gridTitles();
    void mainWindowAndLogin();
    void wrongPasswordBoxOverLogin();
    void unsavedOrderQuestionOverLogin();
    void inputBoxKeepsItsTitle();
    void landscapePreviewShowsThePageAcross();
    void payableShownWhole();
    void squashedWindowIsFound();
    void overTheWindowThatOpenedIt_data();
    void overTheWindowThatOpenedIt();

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

// Windows showing what a person types and reads, not only as they open: the
// texts the data brings show whole, and a text that arrives moves nothing
// else on the window.
void TestLayout::filledWindow_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("entrada_com_cfop_de_descricao_longa") << QStringLiteral("TfrmEntMercadoria");
    QTest::newRow("nota_fiscal_emitida") << QStringLiteral("TfrmNotaFiscal");
    QTest::newRow("edicao_da_nota_de_saida") << QStringLiteral("TfrmEdicaoNFSaida");
    QTest::newRow("pizza_dos_produtos_da_secao") << QStringLiteral("TfrmAnaliseEstoque");
    QTest::newRow("produto_em_edicao_com_ofertas") << QStringLiteral("TfrmCustos");
    QTest::newRow("parcelamento_do_caixa_nome_longo") << QStringLiteral("TfrmParcelamentoCaixa");
    QTest::newRow("troca_de_numerarios_nome_longo") << QStringLiteral("TfrmTrocaNumerarios");
}

// A customer's name as long as shops' registers hold them.
const QString kLongName = QStringLiteral("MARIA APARECIDA DO NASCIMENTO DE SOUSA LIMA");

void TestLayout::filledWindow()
{
    QFETCH(QString, window);
    QStringList problems;
    const auto look = [&](QDialog *w) {
        problems << tests::layoutProblems(w, pictures(w, window + QStringLiteral("-dados")));
    };
    if (window == u"TfrmEntMercadoria") {
        TfrmEntMercadoria w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.btnNovo->click();
        tests::dialogs().take();
        const QPoint right = w.rgTipo->mapTo(&w, QPoint());
        type(w.edtCFOP, QStringLiteral("1403"));
        w.edtCFOPExit();
        QVERIFY(w.lblDescCFOP->text().startsWith(u"COMPRA PARA COMERCIALIZAÇÃO EM OPERAÇÃO"));
        look(&w);
        if (w.rgTipo->mapTo(&w, QPoint()) != right)
            problems << QStringLiteral("a descrição do CFOP empurrou o \"Tipo:\"");
        w.btnCancelar->click();
    } else if (window == u"TfrmParcelamentoCaixa" || window == u"TfrmTrocaNumerarios") {
        // The clerk checks whose money he splits by the name in the header:
        // a long one shows whole.
        std::unique_ptr<QDialog> w = platform::WindowRegistry::instance().create(window, nullptr);
        QVERIFY(w);
        if (window == u"TfrmParcelamentoCaixa")
            dynamic_cast<platform::Takes<OrderPaymentSplit> &>(*w).prepare(
                {.numped = 500, .codcli = 2, .cliente = kLongName, .value = platform::Money::fromDouble(1234.56)});
        else
            dynamic_cast<platform::Takes<TitlesToExchange> &>(*w).prepare(
                {.codrecs = {}, .codcli = 2, .cliente = kLongName, .numped = 500});
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        look(w.get());
        w->close();
        tests::dialogs().take();
    } else if (window == u"TfrmNotaFiscal" || window == u"TfrmEdicaoNFSaida") {
        // The customer's address as long as a street's name is.
        tests::exec(QStringLiteral("update cadcliente set cliente = ?, endereco = ?, bairro = ? where codcli = 2"),
                    {kLongName, QStringLiteral("RUA PADRE VALDEVINO NOGUEIRA DE ALBUQUERQUE FILHO"),
                     QStringLiteral("PARQUE SANTA MARIA DAS GRAÇAS")});
        const auto named = qScopeGuard([] {
            tests::exec(QStringLiteral("update cadcliente set cliente = 'ANA PAULA FERREIRA', "
                                       "endereco = 'RUA BARBOSA DE FREITAS', bairro = 'ALDEOTA' where codcli = 2"));
        });
        invoicing::InvoiceDraft draft;
        draft.header = {{QStringLiteral("codcli"), 2}, {QStringLiteral("tipo"), QStringLiteral("A")},
                        {QStringLiteral("cfop"), QStringLiteral("5102")}};
        draft.markOrder = false;
        for (int i = 0; i < 8; ++i)
            draft.lines << QVariantMap{{QStringLiteral("codprod"), 1}, {QStringLiteral("und"), QStringLiteral("UND")},
                                       {QStringLiteral("qtsaida"), 1 + i}, {QStringLiteral("prvenda"), 1234.5}};
        const invoicing::IssuedInvoice issued = invoicing::issueGoodsInvoice(draft);
        const auto forget = qScopeGuard([&] {
            tests::exec(QStringLiteral("delete from nfsaidasitens where numtranssaida = ?"), {issued.numtranssaida});
            tests::exec(QStringLiteral("delete from nfsaidas where numtranssaida = ?"), {issued.numtranssaida});
        });
        std::unique_ptr<QDialog> w = platform::WindowRegistry::instance().create(window, nullptr);
        QVERIFY(w);
        dynamic_cast<platform::Takes<ChosenInvoice> &>(*w).prepare(
            ChosenInvoice{issued.numnota, 2, issued.numtranssaida});
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        look(w.get());
        // The lines' grid shows a handful of lines, not one or two.
        auto *lines = w->findChild<platform::DBGrid *>(QStringLiteral("grdItens"));
        QVERIFY(lines);
        const int shown = lines->viewport()->height() / lines->verticalHeader()->defaultSectionSize();
        if (shown < 5)
            problems << QStringLiteral("grdItens: mostra %1 linhas das 8 da nota").arg(shown);
        w->close();
        tests::dialogs().take();
    } else if (window == u"TfrmCustos") {
        // In edit mode, as the administrator sees it (margins shown), with
        // every offer ticked: each group's profit beside its offer.
        const QString profile = CurrentProfileCode;
        CurrentProfileCode = QStringLiteral("1");
        tests::exec(QStringLiteral("insert into cadprod (codprod, Referencia, descricao, codsecao, pcusto, punit, "
                                   "PRBRUTO) values (990, 'AN0990', 'ANEL DE TESTE', 1, 18.5, 45, 50)"));
        const auto forget = qScopeGuard([profile] {
            CurrentProfileCode = profile;
            tests::exec(QStringLiteral("delete from cadprod where codprod = 990"));
        });
        TfrmCustos w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.edtRefConf->setText(QStringLiteral("AN0990"));
        w.BitBtn1->click();
        w.btnAlterar->click();
        for (QCheckBox *offer : {w.cbFolheado, w.cbAcessorio, w.cbBruto, w.cbKit}) {
            if (offer->isEnabled() && !offer->isChecked())
                offer->click();
        }
        QVERIFY(w.lblLucroFolheado->isVisible() || w.lblLucro->isVisible());
        look(&w);
        w.btnCancelar->click();
        tests::dialogs().take();
    } else {
        tests::exec(QStringLiteral("insert into cadsecao (codsecao, secao) values (990, 'ANÉIS DE TESTE')"));
        tests::exec(QStringLiteral(
            "insert into cadprod (codprod, descricao, codsecao, qtestoque) values "
            "(990, 'ANEL APARADOR FOLHEADO', 990, 30), (991, 'ANEL MEIA ALIANÇA FOLHEADO', 990, 12), "
            "(992, 'ANEL SOLITÁRIO FOLHEADO', 990, 25)"));
        const auto forget = qScopeGuard([] {
            tests::exec(QStringLiteral("delete from cadprod where codsecao = 990"));
            tests::exec(QStringLiteral("delete from cadsecao where codsecao = 990"));
        });
        TfrmAnaliseEstoque w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.cbSecao->setCurrentIndex(w.cbSecao->findData(990));
        w.cbSecaoCloseUp();
        look(&w);
    }
    if (!problems.isEmpty())
        QFAIL(qPrintable(report(window, problems)));
}

// Every grid of a window titles its columns in words, not by the statement's
// names for them.
void TestLayout::gridTitles()
{
    QFETCH(QString, name);
    std::unique_ptr<QDialog> window = platform::WindowRegistry::instance().create(name, nullptr);
    QVERIFY(window);
    handOff(window.get());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // A list read only on a search has its columns once searched.
    for (const char *search : {"btnPesquisar", "btnPesquisa"}) {
        if (auto *button = window->findChild<QPushButton *>(QLatin1String(search));
            button && button->isVisible() && button->isEnabled())
            button->click();
    }
    const QStringList raw = rawGridTitles(name, window.get());
    window->close();
    tests::dialogs().take();
    if (!raw.isEmpty())
        QFAIL(qPrintable(report(name, raw)));
}

// The two windows the program makes before any other: the login over the
// main window, which opens maximised, and the bar's menus, each opened below it.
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
    QStringList mainProblems =
        tests::layoutProblems(main.get(), pictures(main.get(), QStringLiteral("TfrmPincipal")));
    // Logged off, the main window behind the login greets nobody.
    const auto typeAgain = shelltest::typeLogin(QStringLiteral("ADMIN"), QStringLiteral("admin"));
    tests::dialogs().onModal(QStringLiteral("TLogin"), [&](QDialog *login) {
        for (const QLabel *label : main->findChildren<QLabel *>()) {
            if (label->isVisibleTo(main.get()) && label->text().contains(u"ADMIN !!!"))
                mainProblems << QStringLiteral("saudação \"%1\" depois do logoff").arg(label->text());
        }
        return typeAgain(login);
    });
    // Every menu of the bar opens below it, whole on the screen, however long.
    QMenuBar *bar = main->MainMenu1;
    const int barBottom = bar->mapToGlobal(QPoint(0, bar->height())).y();
    for (QAction *top : bar->actions()) {
        QMenu *menu = top->menu();
        if (!menu || !top->isVisible())
            continue;
        bar->setActiveAction(top);
        if (!QTest::qWaitForWindowExposed(menu)) {
            mainProblems << QStringLiteral("menu \"%1\" não abriu").arg(top->text());
            continue;
        }
        const QRect shown = menu->geometry();
        if (shown.top() < barBottom || !menu->screen()->availableGeometry().contains(shown))
            mainProblems << QStringLiteral("menu \"%1\" aberto em %2,%3 %4x%5, sobre a barra (que acaba em %6) "
                                           "ou fora da tela")
                                .arg(top->text())
                                .arg(shown.x())
                                .arg(shown.y())
                                .arg(shown.width())
                                .arg(shown.height())
                                .arg(barBottom);
        menu->hide();
    }
    main->Logoff1->trigger();
    QVERIFY(!main->endRequested());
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

// A wrong password typed at once, as the program starts and before the main
// window shows: the login stands in the middle of the screen, where the
// program put it, and the box that refuses the password shows over it.
void TestLayout::wrongPasswordBoxOverLogin()
{
    m_folder = std::make_unique<tests::ProgramFolder>();
    shelltest::resetProgramState();
    const PlacedBoxesInstalled boxes;
    PlacedBoxes *placed = boxes.placed;
    QStringList problems;
    {
        shelltest::MainWindow main;
        QVERIFY(main->started());
        tests::dialogs().onModal(QStringLiteral("TLogin"), [&](QDialog *window) {
            auto *login = static_cast<TLogin *>(window);
            problems << tests::layoutProblems(login);
            const QRect screen = login->screen()->availableGeometry();
            if ((login->frameGeometry().center() - screen.center()).manhattanLength() > 2)
                problems << QStringLiteral("login fora do meio da tela (%1,%2)")
                                .arg(login->frameGeometry().x())
                                .arg(login->frameGeometry().y());
            login->ValorNome->setText(QStringLiteral("ADMIN"));
            login->ValorSenha->setText(QStringLiteral("errada"));
            login->BitBtn1->click();
            login->BitBtn2->click();
            return -1;
        });
        QVERIFY(!main->ShowLogin());
    }
    m_folder.reset();
    QCOMPARE(placed->texts, QStringList{QStringLiteral("Senha ou login errado.")});
    problems << placed->problems;
    if (!problems.isEmpty())
        QFAIL(qPrintable(report(QStringLiteral("TLogin com a senha errada"), problems)));
}

// The first login of the day at a workstation that stopped with an order
// half-typed: the question about it stands over the login the clerk just
// used, before the main window has shown.
void TestLayout::unsavedOrderQuestionOverLogin()
{
    m_folder = std::make_unique<tests::ProgramFolder>();
    shelltest::resetProgramState();
    tests::exec(QStringLiteral("insert into pedido (numped, tipopedido, codusur, usuariodig, codcli, dtpedido, "
                               "HrPedido, Estacao) values (990, 'V', '1', 'ADMIN', 2, ?, ?, ?)"),
                {tests::kNow.date(), tests::kNow.time(), CurrentWorkstation()});
    tests::exec(QStringLiteral("insert into pedidoitens (numped, codprod, qt, vlliq) values (990, 1, 1, 45)"));
    const auto forget = qScopeGuard([] {
        tests::exec(QStringLiteral("delete from pedidoitens where numped = 990"));
        tests::exec(QStringLiteral("delete from pedido where numped = 990"));
    });
    const PlacedBoxesInstalled boxes;
    PlacedBoxes *placed = boxes.placed;
    {
        shelltest::MainWindow main;
        QVERIFY(main->started());
        tests::dialogs().onModal(QStringLiteral("TLogin"), [&](QDialog *window) {
            auto *login = static_cast<TLogin *>(window);
            (void)QTest::qWaitForWindowExposed(login);
            login->ValorNome->setText(QStringLiteral("ADMIN"));
            login->ValorSenha->setText(QStringLiteral("admin"));
            login->BitBtn1->click();
            return login->result();
        });
        QVERIFY(main->ShowLogin());
    }
    m_folder.reset();
    QVERIFY2(!placed->texts.isEmpty() && placed->texts.first().contains(u"Deseja terminá-lo agora?"),
             qPrintable(placed->texts.join(u" / ")));
    if (!placed->problems.isEmpty())
        QFAIL(qPrintable(report(QStringLiteral("pergunta do pedido não salvo no primeiro login"), placed->problems)));
}

// The quantity box of the sales order: its title whole on the frame, its size
// fixed.
void TestLayout::inputBoxKeepsItsTitle()
{
    for (const QString &title : {QStringLiteral("Informe a quantidade"),
                                 QStringLiteral("Informe a quantidade de Troca")}) {
        const auto box = platform::inputDialog(nullptr, title, QStringLiteral("Quantidade"),
                                               QStringLiteral("1"), false);
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        QStringList problems = tests::layoutProblems(box.get(), pictures(box.get(), title));
        // Of a fixed size: one the window manager may resize gets a resize
        // handle drawn along its bottom, lines under the buttons.
        if (box->minimumSize() != box->maximumSize())
            problems << QStringLiteral("caixa de tamanho variável");
        box->close();
        if (!problems.isEmpty())
            QFAIL(qPrintable(report(title, problems)));
    }
}

// A landscape report's preview shows its page whole across, "Impresso em" at
// its right included, where the screen has the room.
void TestLayout::landscapePreviewShowsThePageAcross()
{
    platform::GraphicReport rv;
    rv.title = QStringLiteral("Gráfico de Resultado");
    rv.landscape = true;
    QStringList problems;
    tests::dialogs().onModal(QStringLiteral("platform::PrintPreview"), [&](QDialog *preview) {
        (void)QTest::qWaitForWindowExposed(preview);
        problems = tests::layoutProblems(preview, pictures(preview, QStringLiteral("PrintPreview")));
        return 0;
    });
    rv.preview(nullptr);
    // The program's dialog service places it, which the test's stands in for.
    problems.removeAll(QStringLiteral("janela sem lugar dado pelo programa"));
    if (!problems.isEmpty())
        QFAIL(qPrintable(report(QStringLiteral("PrintPreview"), problems)));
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
    QVERIFY2(problems.contains(u"QLabel \"Digite o\": legenda partida"), qPrintable(problems));
    QVERIFY2(problems.contains(u"QLabel \"Nome Fantasia::\": dois pontos repetidos"), qPrintable(problems));
    QVERIFY2(problems.contains(u"QScrollArea scrPagina: conteúdo mais largo que a janela"), qPrintable(problems));
    QVERIFY2(problems.contains(u"QChartView grfPizza: texto do gráfico cortado"), qPrintable(problems));
    QVERIFY2(problems.contains(u"janela sem lugar dado pelo programa"), qPrintable(problems));
    QVERIFY2(!problems.contains(u"edtCor"), qPrintable(problems));
    QVERIFY2(!problems.contains(u"aba"), qPrintable(problems));
}

// Boxes and windows opened from a window that is itself a dialog, shown for
// real: each stands over the middle of the window it speaks for, at a place
// the program gave it, with nothing of the program left open between them.
void TestLayout::overTheWindowThatOpenedIt_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("informacao_da_entrada_de_mercadoria") << QStringLiteral("entrada");
    QTest::newRow("pergunta_depois_da_pesquisa") << QStringLiteral("pesquisa");
    QTest::newRow("parcelamento_sobre_o_caixa") << QStringLiteral("parcelamento");
    QTest::newRow("parcelas_sobre_o_pedido_fora_do_meio") << QStringLiteral("parcelas");
}

void TestLayout::overTheWindowThatOpenedIt()
{
    QFETCH(QString, what);
    const PlacedBoxesInstalled boxes;
    PlacedBoxes *placed = boxes.placed;
    QStringList problems;
    if (what == u"entrada") {
        // Ten rings received from the demo's supplier: the box that says the
        // stock was updated runs over three lines.
        TfrmEntMercadoria receipt;
        receipt.show();
        QVERIFY(QTest::qWaitForWindowExposed(&receipt));
        receipt.btnNovo->click();
        type(receipt.edtCodFornec, QStringLiteral("1"));
        receipt.edtCodFornecExit();
        type(receipt.edtNumNota, QStringLiteral("4513"));
        receipt.edtNumNotaExit();
        type(receipt.edtSerie, QStringLiteral("1"));
        receipt.rgTipo->setItemIndex(2);
        Q_EMIT receipt.rgTipo->itemClicked(2);
        receipt.edtCodProd->setText(QStringLiteral("1"));
        receipt.edtCodProdExit();
        receipt.edtQt->setText(QStringLiteral("10"));
        receipt.edtPrUnit->setText(QStringLiteral("18,50"));
        receipt.btnAdicionaItem->click();
        placed->texts.clear();
        placed->problems.clear();
        // Saved, the stock updated when asked, and the closing word.
        placed->answers = {QMessageBox::Yes, QMessageBox::Yes, QMessageBox::Ok};
        receipt.btnSalvar->click();
        QVERIFY2(!placed->texts.isEmpty() &&
                     placed->texts.last().startsWith(u"A esta nota está salva com sucesso"),
                 qPrintable(placed->texts.join(u'\n')));
    } else if (what == u"pesquisa") {
        // A pick whose step asks its window a question.
        PickOpener opener;
        opener.resize(900, 600);
        opener.show();
        QVERIFY(QTest::qWaitForWindowExposed(&opener));
        tests::dialogs().onModal(QStringLiteral("TfrmProcuraClientes"), [](QDialog *d) {
            auto *search = static_cast<SearchDialog *>(d);
            search->query()->Locate(QStringLiteral("codcli"), 2);
            search->pick();
            return 0;
        });
        placed->answers = {QMessageBox::Yes};
        platform::OpenWindowWith(QStringLiteral("TfrmProcuraClientes"), &opener,
                                 SearchTarget{nullptr,
                                              [&opener] {
                                                  platform::Ask(&opener, QStringLiteral("Deseja usar este cliente?"),
                                                                platform::titles::Pergunta);
                                              },
                                              [](const QVariant &) { return true; }});
        QCOMPARE(placed->texts, QStringList{QStringLiteral("Deseja usar este cliente?")});
    } else if (what == u"parcelas") {
        // An order brought back and saved on a screen the clerk moved to the
        // screen's left: its installments open over it.
        const auto forget = demoOrder(901, 1);
        std::unique_ptr<QDialog> order =
            platform::WindowRegistry::instance().create(QStringLiteral("TfrmVendasNQ"), nullptr);
        order->show();
        QVERIFY(QTest::qWaitForWindowExposed(order.get()));
        order->move(0, 0);
        QVERIFY(static_cast<TfrmVendasNQ *>(order.get())->reloadOrder(901));
        bool opened = false;
        tests::dialogs().onModal(QStringLiteral("TfrmParcelasPedido"), [&](QDialog *d) {
            (void)QTest::qWaitForWindowExposed(d);
            opened = true;
            problems << tests::openedWindowProblems(d, true);
            return 0;
        });
        tests::dialogs().onModal(QStringLiteral("platform::PrintPreview"), [](QDialog *) { return 0; });
        static_cast<TfrmVendasNQ *>(order.get())->sbSalvar->click();
        QVERIFY(opened);
        order->close();
    } else {
        // An order of the demo billed at the cash desk, then split there.
        const auto forget = demoOrder(900, 2);
        std::unique_ptr<QDialog> desk =
            platform::WindowRegistry::instance().create(QStringLiteral("TfrmFaturamento"), nullptr);
        desk->show();
        QVERIFY(QTest::qWaitForWindowExposed(desk.get()));
        auto *orders = desk->findChild<platform::DBGrid *>(QStringLiteral("DBGrid1"));
        auto *pending = desk->findChild<platform::DBGrid *>(QStringLiteral("DBGrid2"));
        QVERIFY(orders && pending);
        QVERIFY(orders->dataset()->Locate(QStringLiteral("numped"), 900));
        placed->answers = {QMessageBox::Yes};
        QTest::keyClick(orders, Qt::Key_Return);
        bool split = false;
        tests::dialogs().onModal(QStringLiteral("TfrmParcelamentoCaixa"), [&](QDialog *d) {
            (void)QTest::qWaitForWindowExposed(d);
            split = true;
            problems << tests::openedWindowProblems(d);
            return 0;
        });
        QVERIFY(pending->dataset()->Locate(QStringLiteral("numped"), 900));
        QTest::keyClick(pending, Qt::Key_Return);
        QVERIFY(split);
        desk->close();
    }
    problems << placed->problems;
    if (!problems.isEmpty())
        QFAIL(qPrintable(report(what, problems)));
}

TARVELO_TEST_MAIN(TestLayout)
#include "tst_layout.moc"
