/*
 * Checks the shell's commands against a real database: which actions a profile's rights enable,
 * what the main menu shows, and which checks refuse a window before it opens. A test usually
 * writes rights or parameters to their tables, calls host() to read the login row, builds a
 * TActionList from that host and then triggers actions. Windows of other subsystems are replaced
 * by StandIn dialogs titled with the class name asked for, so the recorded dialogs tell which
 * window a command chose. The queries and a few program globals are shared state, set up again by
 * init() for each run. Rights have to be written before host() is called, because that is when the
 * row is read.
 */
#include "tests/support/seed.h"
#include "tests/support/testsupport.h"

#include "app/actionlist.h"
#include "app/logincontext.h"
#include "app/shell/commands.h"
#include "app/tfrmpincipal.h"
#include "platform/data/query.h"
#include "platform/windowregistry.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>

using platform::Button;
using platform::Icon;

namespace {

// Stands in for the windows of other subsystems; its title is the class
// name it was created for.
class StandIn : public QDialog
{
    Q_OBJECT
public:
    using QDialog::QDialog;
};

// The names must match the class names the commands ask the registry for, and closeStandIn tests
// compare against them as titles. A command whose window is not registered stays greyed, so adding
// a name here can enable an action that actionsFollowRightsAndWindows expects to be off.
const char *const kStandIns[] = {
    "TfrmMotagemProdutos",
    "TfrmMontagemProdInacabado",
    "TfrmFichaProducao",
    "TfrmNovaMontProdutos",
    "TfrmNovaMontProdInacabados",
    "TfrmNovaFichaProducao",
    "TfrmRetiradaAvulsaAlmoxarife",
    "TfrmRetiradaAvulsa",
    "TfrmDigitacaoNFNegociar",
    "TfrmLancProdCarregamento",
    "TfrmLancValesViagem",
    "TfrmLancContaPagarLote",
    "TfrmRelDevolucao",
    "TfrmVendasNQ",
    "TfrmConsultaPedidos",
    "TfrmCadCorrentista",
    "TfrmDARF",
    "TfrmDevolucaoMercGarantia",
    "TfrmEtiquetaPeq",
};

const bool standInsRegistered = [] {
    for (const char *name : kStandIns) {
        const QString className = QString::fromLatin1(name);
        // The class name is captured by value: the factory is called long after this turn of the
        // loop, when a reference to the local would dangle.
        platform::WindowRegistry::instance().replace(className, [className](QWidget *owner) {
            auto *w = new StandIn(owner);
            w->setWindowTitle(className);
            return w;
        });
    }
    return true;
}();

// The main menu as the user sees it: captions in order, submenus indented,
// items that nothing shows marked.
const char kMainMenu[] = R"(
Principal
  Orçamentos
  Vendas
  Serviços
  Garantia / Troca
  Etiquetas
    Etiqueta Pequena
    Etiqueta Grande
  Pedido Compra
  Conferência do Pedido Compra
  Troca de Mercadoria em Garantia
  Liberação de Crédito
  Títulos em Aberto
Cadastros
  &Empresa
    Cadastro da Empresa
    Cadastro de Funcionários
    Cadastro de Usuários
    Cadastro de Perfis
    Cadastro de Parâmetros
    Cadastro de Layout NF
  Fornecedores
  &Produtos
    Cadastro de Departamento
    Cadastro de Seção
    Cadastro de Sub-Seção
    Produtos
    Cálculo de Custos
    Cadastro de Matéria-Prima
    Cadastro de Produto Inacabado
    -
    Montagem do Produto Inacabado
    Montagem de Produtos
    Novo Controle Fabril
      Nova Montagem de Produto Inacabado
      Nova Montagem de Produto Final
  Clientes
  Cadastros Gerenciais
    Cadastro de Grupo de Contas
    Cadastro de Contas Gerenciais
    Cadastro de Moedas
    Cadastro de Bancos
    Cadastro de Conta Contábil
    Cadastro de Cheques Próprios
    Cadastro de Correntista
    Cadastro de Ramos de Atividade
  Logoff:
  Sai&r
Operações
  Entrada de Mercadoria
    Entrada de Mercadorias
    Atualização de Estoque - Nota de Entrada
    Cancelamento de Nota Fiscal de Entrada
    Troca de Mercadoria
  Recebimentos
    Caixa
    Cartão de Crédito
      Controle de Cartões de Créditos
      Relação de Cartão de Crédito
    Recebimentos de Títulos em Aberto
    Lancamento Avulso de Contas a Receber
    Impressão de Carnê
    Extrato Bancário
    Consulta Portador do Título
    Controle de Cheques
    Custódia de Cheques
    Depósito de Cheques
    Depósito em Dinheiro
    Conciliação de Cheques
    Carta de Cobrança
    Relação de Crédito de Clientes
    Relação por Espécie de Pagamento
    Crédito de Cheque Próprio no Caixa
    Crédito em Dinheiro no Caixa
    Recibo de Serviços
      Recibo Avulso de Serviço
      Relação de Recibos Avulso
    Devolução de Cheques ao Cliente
    Transferência de Numerários
  Pagamentos
    Inclusão de Contas a Pagar
    Lançamento de Parcelas Contas a Pagar
    Baixa de Contas a Pagar
    Consulta de Comissão
    Manutenção de Comissão - Mirtal
    Acerto de Comissão - Mirtal
    Baixa de Comissão por Quitação
    Lançamento de Crédito de Cliente Avulso
  Cancelamento de Pedidos
  Relação de Pedidos
  Funcionários
    Pedidos  Funcionários
    Relação de Pedidos de Funcionários
    Despesas do Funcionário
    Folha de Pagamento
    Vales
      Inclusão de Vales
      Baixa de Vales
  Cadastro de Agenda
  Vendas de Produtos
  Inventário
    Relação de Invetário
    Gerar Inventário
    Digitação do Inventário
    Relação de Contagem
    Atualiza Inventário
  Fiscal
    Gera Nota Fiscal
    Digitação do Bloco Série "D"
    Gerar Arquivo da NF-e
    Relatórios
      Relação de Inventário
      Relação de Conferencia de Estoque
      Relatório de Movimentação Fiscal
      Extrato de Produtos
      Relação de Notas Fiscais de Saídas
      Análise de Notas de Entradas e Saídas
      Visualizar Nota Fiscal de Saída
      Conferência de Estoque
        Conferência de Estoque
        Lista de Inventário
        Atualiza Contagem
    Cancelamento de Notas de Saída
    Devolução a Fornecedor
    Consulta de Cliente
    Retorno da Nota Negociar
    Digitação de Notas Fiscal a Negociar
    Gerador de Notas de Serviços
  Ficha de Produção
  Ficha de Produção - Nova
  Processo Fabril
    Controle de Lotes
      Cadastro de Carregamentos
      Montagem de Carregamentos
      Cancelamento de Carregamentos
      Impressão de Pedido por Carregamento
  Controle de "OS"
    Gerador de "OS"
    Relação de OS's Pendentes
    Finaliza "OS"
  Controle de Carregamentos
    Cadastro de Carregamentos
    Montagem de Carregamentos
    Cancelamento de Carregamentos
    Impressão de Pedido por Carregamento
  Almoxarifado
    Retirada Avulsa de Matéria-prima
  Manutenção de Títulos
Relatórios
  Contas a Pagar
    Relação de Contas Pagas
    Relação de Contas a Pagar
    Relação de Cheques Próprios Utilizados
    Relação de Cheques de Pagamento a Fornecedor
    Relação de Créditos de Fornecedores
    Relação de Crédito de Clientes
  Contas a Receber
    Relação de Recebimentos do Caixa
    Relação de Títulos Liquidados
    Relação de Títulos em Aberto
    Relação de Custódias
    Relatório de Depósitos de Cheques
    Relação de Cheques Devolvidos
    Relatório de Movimentações por Período
  Clientes
    Relação de Aniversariantes
    Relatório de Clientes Sem Movimentação
    Relação Cliente Por Ramo de Atividade
    Relação de Clientes por Vendedor
  Produtos
    Relação de Entrada de Mercadorias
    Relação de Retirada Avulsa de Avarias
    Relatório de Fabricações
    Recalculo de Estoque
    Tabela de Preços
  Fornecedores
    Relação de Fornecedores
    Relação de Produtos por Fornecedor
  Fluxo de Caixa
  Livro Caixa
  Relatório do Caixa
  Relatório de Data de Entrega
  Relação de Controle de Pedido
  Relação de Renovação Garantia
Análises
  Resultado da Empresa
  ABC de Clientes
  ABC de Serviços e Produtos
  Relação de Comissão
  Relação de Vendas
  Relação de Inadimplencia
  Relação de Estoque
  Histórico de Clientes
  Relatório de Vendas por Tipo de Pagamento
  Projeção de Vendas
  Análise de Nível de Estoque
  Análise de Giro
  Análise de Prazos
  Análise de Vendas por Cidade
  Análise de Vendas por Fornecedor
  Análise de Vendas por Departamento
  Análise de Vendas por Seção
  Relação de Produtos sem Vendas
  Análise de Lucratividade Por Itens
  Análise de Lucratividade por Seção
  Análise de Ponto de Equilíbrio
  Análise de Liquidação de Contas a Pagar
  DARF
  Consumo de Clientes X Produtos
  Análise de Despesas
  Caixa Simples
  Análise Vendas por Vendedor
  Análise de Contas Receber por Vendedor
  Análise de Positivação de Clientes
  Análise de Lucratividade por Pedido
  Relatório de Reabastecimento
  Análise de Liberação de Preços
  Extrato de Contas Gerenciais
  Análise de Contas Receber por Vendedor
  Análise de Performance de Produtos
  Análise de Financiamento PRICE
  Movimento do Caixa
Fiscal
  Emissão da NF-e
Integrações
  Integração com o Sistema da Líder
  Integração Sistema Fortes
  Atualização NFe [oculto]
  Integração SysPDV
Utilitários
  Backup
  Gerador DIEF
  Teste de HardWare
  Enviar E-mail
  EXECUTOR DE COMANDOS
Sobre
  Sistema
)";

// Actions whose rights column bears another name.
const QHash<QString, QString> kRenamed = {
    {QStringLiteral("AnDARF"), QStringLiteral("DARF")},
    {QStringLiteral("AnMovCaixa"), QStringLiteral("AnCaixaSimples")},
    {QStringLiteral("AnVendTpPag"), QStringLiteral("RelTpVenda")},
    {QStringLiteral("CadCliente"), QStringLiteral("CadClient")},
    {QStringLiteral("OpDigNFNegociar"), QStringLiteral("OpEmissaoNfe")},
    {QStringLiteral("OpLancAvulsoCReceber"), QStringLiteral("OpLancamentoAvulsoContasReceber")},
    {QStringLiteral("RelFluxoCaixa"), QStringLiteral("RelFuxoCaixa")},
};

// Actions without an update rule.
const QStringList kAlwaysEnabled = {
    QStringLiteral("CadSubSecao"),        QStringLiteral("IntAtualizaNFe"),
    QStringLiteral("IntSysPDV"),          QStringLiteral("OpAcertoComiss"),
    QStringLiteral("OpAlteraCliente"),    QStringLiteral("OpBaixaComissQuitacao"),
    QStringLiteral("OpDepositoDinheiro"), QStringLiteral("OpLacProdCarregamento"),
    QStringLiteral("OpLancValeViagem"),   QStringLiteral("OpLancViagem"),
    QStringLiteral("OpManutComiss"),      QStringLiteral("OpOrcamentos"),
    QStringLiteral("OpRecalculoEstoque"), QStringLiteral("OpRelDevolucao"),
    QStringLiteral("OpServicos"),         QStringLiteral("OpTrocaGarantia"),
    QStringLiteral("OpTrocaMercadoria"),  QStringLiteral("RelCliVendedor"),
    QStringLiteral("RelFabricacao"),      QStringLiteral("RelImpressao"),
    QStringLiteral("RelReciboQuitados"),  QStringLiteral("RelRenovGarantia"),
};

// One row carries both the user and the rights columns of the profile. The join is an inner one,
// so a user whose perfil matches no profile yields no row at all, the same as nobody logged in.
constexpr auto kLoginRow = R"(
select *
from cadusuario, cadperfil
where cadusuario.perfil = cadperfil.codperfil
  and cadusuario.codusur = :codusur)";

// The profile whose rights the tests switch on and off. User 1 is left alone, as the menu and gate
// tests log in with it and count on its actions being enabled.
constexpr int kTestProfile = 2;
constexpr int kTestUser = 2;

// Walks the actions depth first and writes one line for each, indented by two blanks per level, in
// the layout of kMainMenu. "Etiqueta Pequena" sits at depth 2 and so gets four blanks. Captions
// are taken raw, with the ampersand of their shortcut, as in "&Empresa".
void dumpMenu(const QList<QAction *> &items, int depth, QStringList &out)
{
    for (QAction *item : items) {
        QString line = QString(depth * 2, u' ');
        line += item->isSeparator() ? QStringLiteral("-") : item->text();
        // Separators are left out of the mark, so they come out as a bare "-" whatever their
        // visibility.
        if (!item->isVisible() && !item->isSeparator())
            line += QStringLiteral(" [oculto]");
        out << line;
        if (item->menu())
            dumpMenu(item->menu()->actions(), depth + 1, out);
    }
}

// Returns the texts of the message boxes in the order shown, skipping windows. The title and icon
// are checked here too, so that callers need to compare the texts alone.
QStringList boxTexts(const QList<tests::RecordedDialog> &shown)
{
    QStringList texts;
    for (const auto &d : shown) {
        if (d.kind == tests::RecordedDialog::Kind::Box) {
            texts << d.text;
            // The extra entry makes the list longer than the one expected, so a box with the right
            // text but the wrong title or icon still fails the caller's comparison.
            if (d.title != u"Atenção" || d.icon != Icon::Warning)
                texts << QStringLiteral("(título ou ícone errado)");
        }
    }
    return texts;
}

// Gives the titles of the modal windows in the order they opened. For a StandIn the title is the
// class name it was created for, which is how a test tells one window from another.
QStringList windowsOpened(const QList<tests::RecordedDialog> &shown)
{
    QStringList opened;
    for (const auto &d : shown) {
        if (d.kind == tests::RecordedDialog::Kind::Modal)
            opened << d.title;
    }
    return opened;
}

// The answer given to a modal StandIn: it ends as cancelled at once, so a triggered command
// returns without waiting for a user.
int closeStandIn(QDialog *)
{
    return QDialog::Rejected;
}

} // namespace

// QtTest runs init and cleanup around each test function and each of its data rows, so a row
// starts with fresh queries and globals. Changes to the profile's rights are undone by the tests
// themselves, through scope guards.
class TestCommands : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void commandList();
    void rightsOfEveryAction_data();
    void rightsOfEveryAction();
    void rightsRowEdgeCases();
    void actionsFollowRightsAndWindows();
    void mainMenuTree();
    void gatesBeforeOpening_data();
    void gatesBeforeOpening();
    void salesMenuItemFollowsTheSalesRight();
    void accountHolderRegisterCalledDirectly_data();
    void accountHolderRegisterCalledDirectly();
    void administratorGates_data();
    void administratorGates();

private:
    // The host returned points at m_owner and the two queries and owns none of them; it must not
    // be used after cleanup() has freed the queries.
    shell::CommandHost host(int user);
    void setRight(const QString &column, const QVariant &value);

    // Parent handed to the windows the commands open. Being a widget, it needs the QApplication to
    // exist before the test object is constructed.
    QWidget m_owner;
    std::unique_ptr<platform::Query> m_parameters;
    // Shared by each host made in one test: logging in another user reopens this query, and hosts
    // and action lists made earlier see the new row through their pointer.
    std::unique_ptr<platform::Query> m_rights;
};

// Runs once, before the first test. The user is tied to kTestProfile so that the join in kLoginRow
// finds a row for it.
void TestCommands::initTestCase()
{
    tests::seedProfile(kTestProfile, QStringLiteral("TESTE"));
    tests::seedUser(kTestUser, QStringLiteral("TESTE"), QVariant(), kTestProfile);
}

// Only the SQL is set here. The rights query is opened by host(), once the test has written its
// rights, and the parameters query by the test that changes the parameters.
void TestCommands::init()
{
    tests::TestCase::init();
    m_parameters = std::make_unique<platform::Query>(nullptr);
    m_parameters->setSql(QStringLiteral("select * from cadparametos"));
    m_rights = std::make_unique<platform::Query>(nullptr);
    m_rights->setSql(QString::fromLatin1(kLoginRow));
    // These globals outlast a test. "0" stands for no salesperson on the load, which the load
    // commands refuse. LiberaPrecoVenda must start empty, since a "S" left behind would break the
    // check that the sales menu item does not set it.
    CodFuncLoteAtual = QStringLiteral("0");
    LiberaPrecoVenda.clear();
    CurrentUserCode.clear();
}

// Takes things down in the reverse order of init(): the test's own queries go first, then the base
// class cleans up.
void TestCommands::cleanup()
{
    m_rights.reset();
    m_parameters.reset();
    tests::TestCase::cleanup();
}

// Logs the user in by reading the row again. The query is closed first because a test may call
// this twice, as the sales test does to go from user 1 to kTestUser on the same action list.
shell::CommandHost TestCommands::host(int user)
{
    m_rights->Close();
    m_rights->bind(QStringLiteral("codusur"), user);
    m_rights->Open();
    return {&m_owner, m_parameters.get(), m_rights.get()};
}

// Changes the table only, for kTestProfile, so call it before host() reads the row. The value is
// bound, and an invalid QVariant stores a null, which the "nulo" rows rely on.
void TestCommands::setRight(const QString &column, const QVariant &value)
{
    // Column names cannot be bound; these come from the command list.
    tests::exec(QStringLiteral("update cadperfil set `%1` = ? where codperfil = ?").arg(column),
                {value, kTestProfile});
}

// Pins the size of the list. The categories add up to the number of distinct names, 29 + 86 + 37 +
// 37 + 4 = 193, so a name used twice would show as a set smaller than the sum. A command added or
// removed needs both its category's number and the total changed, and the total in
// actionsFollowRightsAndWindows as well.
void TestCommands::commandList()
{
    QHash<shell::Category, int> perCategory;
    QSet<QString> names;
    for (const shell::Command &c : shell::commands()) {
        ++perCategory[c.category];
        names.insert(c.name.toString());
    }
    QCOMPARE(names.size(), 193);
    QCOMPARE(perCategory.value(shell::Category::Cadastros), 29);
    QCOMPARE(perCategory.value(shell::Category::Operacoes), 86);
    QCOMPARE(perCategory.value(shell::Category::Relatorios), 37);
    QCOMPARE(perCategory.value(shell::Category::Analises), 37);
    QCOMPARE(perCategory.value(shell::Category::Integracoes), 4);
}

// Crosses each command with four values, 193 x 4 = 772 rows, named like "CadCliente_S". The
// lower-case "s" and the null are there because only a capital "S" grants a right.
void TestCommands::rightsOfEveryAction_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QVariant>("value");
    const std::pair<const char *, QVariant> values[] = {
        {"S", QStringLiteral("S")},
        {"s", QStringLiteral("s")},
        {"N", QStringLiteral("N")},
        {"nulo", QVariant()},
    };
    for (const shell::Command &c : shell::commands()) {
        for (const auto &[label, value] : values) {
            const QString name = c.name.toString();
            QTest::addRow("%s_%s", qPrintable(name), label) << name << value;
        }
    }
}

// A profile that refuses everything but the one right under test, read the
// way the login reads it.
void TestCommands::rightsOfEveryAction()
{
    QFETCH(QString, action);
    QFETCH(QVariant, value);
    const shell::Command *command = shell::findCommand(action);
    QVERIFY(command);
    // The expectation comes from the two tables above, not from the command itself, so a rule
    // added to or taken from a command fails here until kAlwaysEnabled follows.
    const bool always = kAlwaysEnabled.contains(action);
    // Falls back on the action's own name: "CadCliente" is looked up as "CadClient", while
    // "CadMoedas" stays as it is.
    const QString column = kRenamed.value(action, action);
    if (!always) {
        setRight(column, value);
    }
    // A failed QCOMPARE leaves the function early, and the guard still puts the "N" back.
    // Otherwise the next row would run with two rights granted and could pass for the wrong
    // reason.
    const auto restore = qScopeGuard([&] {
        if (!always)
            setRight(column, QStringLiteral("N"));
    });
    const shell::RightsRow row = shell::RightsRow::fromDataset(*host(kTestUser).rights);
    // A null turns into an empty string here, so it counts as refused, like "N" and "s".
    const bool granted = value.toString() == u"S";

    QCOMPARE(command->guarded(), !always);
    if (action == u"AnDARF") {
        // Its rule enables its menu item DARF1; the action itself stays enabled.
        QCOMPARE(shell::actionEnabled(row, *command), true);
        // With "N" this is where the two functions part: the rule says no while the action above
        // is still enabled.
        QCOMPARE(shell::ruleEnabled(row, *command), granted);
    } else {
        // For an action without a rule the value is irrelevant and its four rows expect the same;
        // for the others only the "S" row expects true.
        QCOMPARE(shell::actionEnabled(row, *command), always || granted);
    }
}

// Builds rights rows by hand, without the database, to reach states the login query does not give.
// The commands are dereferenced unchecked, so renaming one of the three in the list crashes this
// test instead of failing it.
void TestCommands::rightsRowEdgeCases()
{
    const shell::Command &customers = *shell::findCommand(u"CadCliente");
    const shell::Command &currencies = *shell::findCommand(u"CadMoedas");
    const shell::Command &quotes = *shell::findCommand(u"OpOrcamentos");

    // A column named after the action grants nothing: the rule reads CadClient.
    shell::RightsRow row;
    row.set(QStringLiteral("CadCliente"), QStringLiteral("S"));
    // Column names are matched without regard to case: this "N" under "cadclient" refuses the rule
    // that reads CadClient, and the "S" set next under "CADCLIENT" takes its place.
    row.set(QStringLiteral("cadclient"), QStringLiteral("N"));
    QVERIFY(!shell::actionEnabled(row, customers));
    row.set(QStringLiteral("CADCLIENT"), QStringLiteral("S"));
    QVERIFY(shell::actionEnabled(row, customers));

    // Nobody logged in: no right, but the commands without a rule stay enabled.
    const shell::RightsRow nobody;
    QVERIFY(!shell::actionEnabled(nobody, customers));
    QVERIFY(shell::actionEnabled(nobody, quotes));

    // A profile row without the column: the currencies rule keeps its state,
    // every other rule refuses.
    shell::RightsRow without;
    // One unrelated column makes this a row that exists but lacks the rights, unlike the empty one
    // above.
    without.set(QStringLiteral("perfil"), QStringLiteral("SEM COLUNAS"));
    // The third argument is the state the action has now. For the currencies rule the result
    // follows it, true giving true and false giving false; the customers rule ignores it and
    // refuses.
    QVERIFY(shell::actionEnabled(without, currencies, true));
    QVERIFY(!shell::actionEnabled(without, currencies, false));
    QVERIFY(!shell::actionEnabled(without, customers, true));
}

// The action list as the main window holds it: rights from the login row,
// and no command whose window is missing.
void TestCommands::actionsFollowRightsAndWindows()
{
    // Both rights are written before host() below reads the row; written after it, they would go
    // unseen by the list.
    setRight(QStringLiteral("DARF"), QStringLiteral("S"));
    setRight(QStringLiteral("CadParametro"), QStringLiteral("S"));
    const auto restore = qScopeGuard([&] {
        setRight(QStringLiteral("DARF"), QStringLiteral("N"));
        setRight(QStringLiteral("CadParametro"), QStringLiteral("N"));
    });
    const shell::CommandHost h = host(kTestUser);
    TActionList list;
    // The order matters: the menu is built from the actions defined here, and updateAll() then
    // applies the rules, after which the enabled states can be checked.
    shell::defineCommands(list, h);
    QMenuBar bar;
    const auto items = shell::buildMainMenu(&bar, list, h);
    list.updateAll();

    // Commands without a window are still in the list; they are greyed, not left out.
    QCOMPARE(list.actions().size(), 193);
    // The name is not checked: one that is not in the list would be dereferenced as null.
    auto enabled = [&](const char *name) {
        return list.find(QString::fromLatin1(name))->isEnabled();
    };
    QVERIFY(enabled("CadParametro"));    // granted, its window is in the program
    QVERIFY(!enabled("CadCorrentista")); // refused
    QVERIFY(!enabled("CadSecao"));       // granted nowhere, window missing
    QVERIFY(enabled("OpTrocaGarantia")); // no rule
    QVERIFY(!enabled("OpOrcamentos"));   // no rule, but no window yet
    QVERIFY(enabled("AnDARF"));
    // The DARF right shows on the menu item alone. AnDARF itself has to be enabled both with and
    // without it, which is why the two are checked side by side here and the item again after the
    // logoff.
    QVERIFY(items.value(QStringLiteral("DARF1"))->isEnabled());
    QVERIFY(items.value(QStringLiteral("GarantiaTroca1"))->isEnabled());
    QVERIFY(!items.value(QStringLiteral("PedidoCOmpra1"))->isEnabled()); // window missing
    QVERIFY(items.value(QStringLiteral("EtiquetaPequena1"))->isEnabled());
    QCOMPARE(list.category(QStringLiteral("OpCaixa")), QStringLiteral("Operações"));
    // The two blanks after the first word are part of the caption being compared.
    QCOMPARE(list.find(QStringLiteral("OpLancViagem"))->text(),
             QStringLiteral("Lançamento  de Despesas de Viagem"));

    // Logoff: the rights row is gone.
    m_rights->Close();
    // The list reaches the rights through the same query, so closing it is enough to log off.
    // Rules that find no row refuse, while OpTrocaGarantia, which has no rule, stays on along with
    // its menu item.
    list.updateAll();
    QVERIFY(!enabled("CadParametro"));
    QVERIFY(!items.value(QStringLiteral("DARF1"))->isEnabled());
    QVERIFY(enabled("OpTrocaGarantia"));
    QVERIFY(items.value(QStringLiteral("GarantiaTroca1"))->isEnabled());
}

// Compares the whole menu with kMainMenu. updateAll() is not called, because the dump holds
// captions, order and visibility but nothing of what is greyed.
void TestCommands::mainMenuTree()
{
    TActionList list;
    QMenuBar bar;
    const shell::CommandHost h = host(1);
    shell::defineCommands(list, h);
    shell::buildMainMenu(&bar, list, h);
    bar.show();
    QStringList drawn;
    dumpMenu(bar.actions(), 0, drawn);
    // The text is UTF-8 because of the accents. Skipping empty parts drops the line break after
    // the opening of the raw string, which would otherwise shift each line by one.
    const QStringList expected = QString::fromUtf8(kMainMenu).split(u'\n', Qt::SkipEmptyParts);
    // Lines are compared before the counts so that a failure names the first caption that differs;
    // the count afterwards catches entries missing or added at the end.
    for (int i = 0; i < std::min(drawn.size(), expected.size()); ++i)
        QCOMPARE(drawn[i], expected[i]);
    QCOMPARE(drawn.size(), expected.size());
}

// Each row sets the parameters and the load's salesperson, and names either the refusal expected
// or the window expected, with the other left empty.
void TestCommands::gatesBeforeOpening_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QVariant>("usaMontagemNova");
    QTest::addColumn<QVariant>("codcliEmpresa");
    QTest::addColumn<QVariant>("cfopConsolidada");
    QTest::addColumn<QString>("loadSalesperson");
    QTest::addColumn<QString>("box");    // the refusal, or empty
    QTest::addColumn<QString>("window"); // the window opened, or empty

    const QString oldRefused = QStringLiteral(
        "Não posso continuar pelo fato de se estar parametrizado o uso do novo processo de "
        "montagem de produtos.");
    const QString newRefused = QStringLiteral(
        "Não posso continuar pelo fato de não estar parametrizado o uso do novo processo de "
        "montagem de produtos.");
    const QString noCustomer = QStringLiteral("Por favor, verifique o código da empresa como "
                                              "cliente no Cadastro de Parâmetros do Sistema.");
    const QString noCfop = QStringLiteral("Por favor, verifique o código do CFOP da Nota "
                                          "Consolidada no Cadastro de Parâmetros do Sistema.");
    const QString noSalesperson =
        QStringLiteral("Não foi informado nenhum vendedor para este carregamento");
    // The invalid QVariant is stored as a null, a parameter nobody filled in.
    const QVariant S = QStringLiteral("S"), N = QStringLiteral("N"), none;
    const QString zero = QStringLiteral("0");

    // Varies the assembly model only. Customer 5, CFOP 5929 and salesperson "7" satisfy the other
    // checks, so a refusal in these rows can come only from the model.
    auto row = [&](const char *name, const char *action, const QVariant &model, const QString &box,
                   const char *window) {
        QTest::newRow(name) << QString::fromLatin1(action) << model << QVariant(5) << QVariant(5929)
                            << QStringLiteral("7") << box << QString::fromLatin1(window);
    };
    // The old screens are refused for exactly "S". "N", a null and a lower-case "s" let them open.
    row("montagem_antiga_com_modelo_novo", "CadMontagemProduto", S, oldRefused, "");
    row("inacabado_antigo_com_modelo_novo", "CadMontProdInacabado", S, oldRefused, "");
    row("ficha_antiga_com_modelo_novo", "OpFichaProducao", S, oldRefused, "");
    row("montagem_antiga_com_modelo_antigo", "CadMontagemProduto", N, {}, "TfrmMotagemProdutos");
    row("montagem_antiga_sem_modelo", "CadMontagemProduto", none, {}, "TfrmMotagemProdutos");
    row("montagem_antiga_com_s_minusculo", "CadMontagemProduto", QStringLiteral("s"), {},
        "TfrmMotagemProdutos");
    // The new screens are refused for exactly "N", so a null opens them too: with the parameter
    // unset, both the old and the new screens are reachable.
    row("montagem_nova_com_modelo_antigo", "CadNovaMontProdFinal", N, newRefused, "");
    row("inacabado_novo_com_modelo_antigo", "CadNovaMontProdInacabado", N, newRefused, "");
    row("ficha_nova_com_modelo_antigo", "OpFichaProducaoNova", N, newRefused, "");
    row("montagem_nova_com_modelo_novo", "CadNovaMontProdFinal", S, {}, "TfrmNovaMontProdutos");
    row("montagem_nova_sem_modelo", "CadNovaMontProdFinal", none, {}, "TfrmNovaMontProdutos");
    row("ficha_nova_com_modelo_novo", "OpFichaProducaoNova", S, {}, "TfrmNovaFichaProducao");
    // Here the model refuses nothing but picks the window: "S" opens TfrmRetiradaAvulsaAlmoxarife,
    // and "N" or a null opens TfrmRetiradaAvulsa.
    row("retirada_com_modelo_novo", "OpRetAvulsaAmoxarife", S, {}, "TfrmRetiradaAvulsaAlmoxarife");
    row("retirada_com_modelo_antigo", "OpRetAvulsaAmoxarife", N, {}, "TfrmRetiradaAvulsa");
    row("retirada_sem_modelo", "OpRetAvulsaAmoxarife", none, {}, "TfrmRetiradaAvulsa");
    row("nota_a_negociar_completa", "OpDigNFNegociar", none, {}, "TfrmDigitacaoNFNegociar");

    // Varies the customer and the CFOP, where a null and a zero both count as not filled in. The
    // customer is checked first, so with neither given the only box is the one about the customer.
    auto negotiated = [&](const char *name, const QVariant &customer, const QVariant &cfop,
                          const QString &box) {
        QTest::newRow(name) << QStringLiteral("OpDigNFNegociar") << none << customer << cfop
                            << QStringLiteral("7") << box << QString();
    };
    negotiated("nota_a_negociar_sem_cliente", none, 5929, noCustomer);
    negotiated("nota_a_negociar_cliente_zero", 0, 5929, noCustomer);
    negotiated("nota_a_negociar_sem_cfop", 5, none, noCfop);
    negotiated("nota_a_negociar_cfop_zero", 5, 0, noCfop);
    negotiated("nota_a_negociar_sem_nada", none, none, noCustomer);

    // The four commands that need a salesperson on the load; "0" means none was given, and the
    // refusal comes without a window.
    for (const char *action :
         {"OpLacProdCarregamento", "OpLancValeViagem", "OpLancViagem", "OpRelDevolucao"}) {
        QTest::addRow("%s_sem_vendedor", action)
            << QString::fromLatin1(action) << none << QVariant(5) << QVariant(5929) << zero
            << noSalesperson << QString();
    }
    QTest::newRow("carregamento_com_vendedor")
        << QStringLiteral("OpLancViagem") << none << QVariant(5) << QVariant(5929)
        << QStringLiteral("7") << QString() << QStringLiteral("TfrmLancContaPagarLote");
}

// Runs one row: writes the parameters, opens the query over them, triggers the action and compares
// what was shown.
void TestCommands::gatesBeforeOpening()
{
    QFETCH(QString, action);
    QFETCH(QVariant, usaMontagemNova);
    QFETCH(QVariant, codcliEmpresa);
    QFETCH(QVariant, cfopConsolidada);
    QFETCH(QString, loadSalesperson);
    QFETCH(QString, box);
    QFETCH(QString, window);

    // There is no where clause, so the change reaches whichever parameters row the query reads. It
    // has to come before the Open() below.
    tests::exec(QStringLiteral("update cadparametos set UsaMontagemNova = ?, codcli_empresa = ?, "
                               "CFOPNFConsolidada = ?"),
                {usaMontagemNova, codcliEmpresa, cfopConsolidada});
    // The main window's copy was read before the change: the commands read it again.
    m_parameters->Open();
    CodFuncLoteAtual = loadSalesperson;

    TActionList list;
    shell::defineCommands(list, host(1));
    list.updateAll();
    // Only what the row expects is prepared: an OK for the refusal box, or a handler that closes
    // the window.
    if (!box.isEmpty())
        tests::dialogs().answer(Button::Ok);
    if (!window.isEmpty())
        tests::dialogs().onModal(QStringLiteral("StandIn"), closeStandIn);
    // The refusal comes when the command runs, not by greying it. The check also guards the test
    // itself, since triggering a disabled action does nothing and would look like a command that
    // shows nothing.
    QVERIFY(list.find(action)->isEnabled());
    list.find(action)->trigger();

    const auto shown = tests::dialogs().take();
    // Whole lists are compared, so a second box fails too, and a refusal passes only if no window
    // opened after it.
    QCOMPARE(boxTexts(shown), box.isEmpty() ? QStringList() : QStringList{box});
    QCOMPARE(windowsOpened(shown), window.isEmpty() ? QStringList() : QStringList{window});
}

// The menu item "Vendas" opens the sales screen like the action, and greys
// with the action's right; only the action marks the prices released.
void TestCommands::salesMenuItemFollowsTheSalesRight()
{
    TActionList list;
    QMenuBar bar;
    shell::CommandHost h = host(1);
    shell::defineCommands(list, h);
    const auto items = shell::buildMainMenu(&bar, list, h);
    list.updateAll();
    QAction *menuItem = items.value(QStringLiteral("Vendas2"));
    QVERIFY(menuItem->isEnabled());

    tests::dialogs().onModal(QStringLiteral("StandIn"), closeStandIn);
    // The menu item goes first because the action leaves LiberaPrecoVenda at "S"; the other way
    // round, the check for an empty value would fail.
    menuItem->trigger();
    QCOMPARE(windowsOpened(tests::dialogs().take()), QStringList{QStringLiteral("TfrmVendasNQ")});
    QCOMPARE(LiberaPrecoVenda, QString());

    tests::dialogs().onModal(QStringLiteral("StandIn"), closeStandIn);
    list.find(QStringLiteral("OpVendaProdutos"))->trigger();
    QCOMPARE(windowsOpened(tests::dialogs().take()), QStringList{QStringLiteral("TfrmVendasNQ")});
    QCOMPARE(LiberaPrecoVenda, QStringLiteral("S"));

    // A user without the right: both greyed, and the menu item opens nothing.
    h = host(kTestUser);
    // The list was defined with user 1's host, but host() has since reopened the query both share,
    // so running the rules again is enough to see kTestUser's refusal.
    list.updateAll();
    QVERIFY(!list.find(QStringLiteral("OpVendaProdutos"))->isEnabled());
    QVERIFY(!menuItem->isEnabled());
    // No handler is prepared this time: Qt ignores the trigger of a disabled action, so nothing
    // may be recorded.
    menuItem->trigger();
    QVERIFY(tests::dialogs().take().isEmpty());
}

// Includes two values that would grey the menu item, "N" and "s", so that the direct call is tried
// against a refused right as well as a granted one.
void TestCommands::accountHolderRegisterCalledDirectly_data()
{
    QTest::addColumn<QVariant>("right");
    QTest::newRow("com_direito") << QVariant(QStringLiteral("S"));
    QTest::newRow("sem_direito") << QVariant(QStringLiteral("N"));
    QTest::newRow("minusculo") << QVariant(QStringLiteral("s"));
}

// The cashier taking a cheque from a holder nobody registered registers the
// holder on the spot: the call from the cheque data dialog opens the register
// whatever the menu's right, which governs only the menu item.
void TestCommands::accountHolderRegisterCalledDirectly()
{
    QFETCH(QVariant, right);
    setRight(QStringLiteral("CadCorrentista"), right);
    const auto restore =
        qScopeGuard([&] { setRight(QStringLiteral("CadCorrentista"), QStringLiteral("N")); });
    tests::dialogs().onModal(QStringLiteral("StandIn"), closeStandIn);
    // Calls the command's function directly, without an action list, so no rule stands between the
    // caller and the window.
    shell::CadCorrentistaExecute(host(kTestUser));
    const auto shown = tests::dialogs().take();
    QCOMPARE(windowsOpened(shown), QStringList{QStringLiteral("TfrmCadCorrentista")});
    QCOMPARE(boxTexts(shown), QStringList());
}

// The codes are compared as text: "01" and "1 " would equal 1 as numbers, and "11" begins with the
// right digit, yet all three are refused, as is an empty code.
void TestCommands::administratorGates_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("administrator");
    QTest::newRow("um") << QStringLiteral("1") << true;
    QTest::newRow("zero_um") << QStringLiteral("01") << false;
    QTest::newRow("um_com_branco") << QStringLiteral("1 ") << false;
    QTest::newRow("vazio") << QString() << false;
    QTest::newRow("onze") << QStringLiteral("11") << false;
}

// The SQL console asks for user code "1" and the mass price change for
// profile code "1", exactly.
void TestCommands::administratorGates()
{
    QFETCH(QString, code);
    QFETCH(bool, administrator);
    QCOMPARE(shell::sqlConsoleAllowed(code), administrator);
    QCOMPARE(shell::massPriceChangeAllowed(code), administrator);
}

// StandIn and TestCommands declare Q_OBJECT inside a .cpp, so the moc output has to be included at
// the end, after both classes are complete.
TARVELO_TEST_MAIN(TestCommands)
#include "tst_commands.moc"
