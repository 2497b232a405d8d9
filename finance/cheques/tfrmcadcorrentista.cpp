/*
 * Keeps the register of account holders on top of RegisterWindow, with a list searched by the
 * beginning of the name. A CPF or CNPJ is tested for validity when its field is left and then
 * looked up among the other holders. The answers stay in m_cpfTaken and m_cnpjTaken, which
 * buttonStates reads to hold back "Salvar", and the lookup is repeated before saving. A new holder
 * can also start from a document handed over by another window, or be filled from a customer
 * picked in the customer search.
 */
#include "finance/cheques/tfrmcadcorrentista.h"

#include "app/logincontext.h"
#include "app/searchpick.h"
#include "app/windownames.h"
#include "platform/br/documents.h"
#include "platform/data/query.h"
#include "platform/numbers/clock.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

using platform::Button;
using platform::Icon;

namespace {

constexpr auto kTable = "select * from cadcorrentista";
// Holders of the same name are ordered by their code, so their order does not vary from one
// reading to the next.
constexpr auto kList = R"(
select codcor, correntista, cpf, rg, cnpj
from cadcorrentista
where correntista like :texto
order by correntista, codcor)";
// %1: cpf or cnpj.
constexpr auto kSameDocument = R"(
select codcor
from cadcorrentista
where %1 = :documento
  and (:novo = 1 or codcor <> :codcor)
limit 1)";
// All columns are read because importCustomer takes them by name.
constexpr auto kCustomer = "select * from cadcliente where codcli = :codcli";


RegisterWindow::Setup setup()
{
    RegisterWindow::Setup s;
    s.objectName = QStringLiteral("frmCadCorrentista");
    s.caption = QStringLiteral("Cadastro de Correntista");
    s.clientSize = QSize(620, 440);
    s.tableName = QStringLiteral("tblCorrentista");
    s.tableSql = QString::fromLatin1(kTable);
    s.updateTable = QStringLiteral("cadcorrentista");
    s.keyField = QStringLiteral("codcor");
    s.listName = QStringLiteral("qryCorrentistas");
    s.listSql = QString::fromLatin1(kList);
    // The typed text has to begin the name: SIL finds SILVA but not DA SILVA.
    s.like = RegisterWindow::Like::Prefix;
    s.listColumns = {gridColumn(QStringLiteral("codcor"), QStringLiteral("Código"), 60),
                     gridColumn(QStringLiteral("correntista"), QStringLiteral("Correntista"), 250),
                     gridColumn(QStringLiteral("cpf"), QStringLiteral("CPF"), 110),
                     gridColumn(QStringLiteral("rg"), QStringLiteral("RG"), 90),
                     gridColumn(QStringLiteral("cnpj"), QStringLiteral("CNPJ"), 130)};
    s.searchEditName = QStringLiteral("Edit1");
    s.searchPrompt = QStringLiteral("Digite o nome do correntista desejado:");
    s.alterar = {QStringLiteral("btnAlterar"), QStringLiteral("Alterar")};
    s.excluir = {QStringLiteral("btnExcluir"), QStringLiteral("Excluir")};
    s.sair = {QStringLiteral("btnSair"), QStringLiteral("Sair")};
    s.escCloses = false;
    return s;
}

} // namespace

// The fields come first, because the layout loop and the exit handlers use the pointers that
// declareFields fills in.
TfrmCadCorrentista::TfrmCadCorrentista(QWidget *owner) : RegisterWindow(owner, setup())
{
    // Each entry passes the address of a member pointer, which is null until this call. The fourth
    // text is the column of cadcorrentista that the field shows.
    declareFields({
        {&lblCodigo, "lblCodigo", "Código:", "codcor", 0, Case::Upper, false, 90},
        {&edtCorrentista, "edtCorrentista", "Correntista:", "correntista", 80},
        {&edtCpf, "edtCpf", "CPF:", "cpf", 14, Case::Normal, false, 160},
        {&edtRg, "edtRg", "RG:", "rg", 20, Case::Upper, true, 160},
        {&edtCnpj, "edtCnpj", "CNPJ:", "cnpj", 18, Case::Normal, false, 160},
        {&edtEndereco, "edtEndereco", "Endereço:", "endereco", 50},
        {&edtBairro, "edtBairro", "Bairro:", "bairro", 30},
        {&edtCidade, "edtCidade", "Cidade:", "cidade", 30},
        {&edtUf, "edtUf", "UF:", "uf", 2, Case::Upper, false, 50},
        {&edtCep, "edtCep", "CEP:", "cep", 15, Case::Normal, true, 120},
        {&edtTel1, "edtTel1", "Tel. 1:", "tel1", 15, Case::Normal, false, 130},
        {&edtTel2, "edtTel2", "Tel. 2:", "tel2", 15, Case::Normal, true, 130},
        {&edtTel3, "edtTel3", "Tel. 3:", "tel3", 15, Case::Normal, true, 130},
    });
    // Names and addresses take the width of the rows of several fields.
    QGridLayout *grid = detailsGrid();
    // Each field keeps its row and first column but is made to span five columns: one at column 1
    // then covers columns 1 to 5. It is taken out of the grid before being added again, so that it
    // has one place there. The old spans are read only because getItemPosition returns them too.
    for (QWidget *wide : {edtCorrentista, edtEndereco, edtBairro, edtCidade}) {
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(grid->indexOf(wide), &row, &column, &rows, &columns);
        grid->removeWidget(wide);
        grid->addWidget(wide, row, column, 1, 5);
    }
    // The list first; the details only while a holder is typed or shown.
    PageControl1->tabBar()->moveTab(1, 0);
    // With this policy Qt builds the right-click menu from the actions added to the tab, so no
    // menu has to be opened by hand.
    tsDetalhes->setContextMenuPolicy(Qt::ActionsContextMenu);
    ImportardoCadastrodeClientes1 =
        new QAction(QStringLiteral("Importar do Cadastro de Clientes"), tsDetalhes);
    ImportardoCadastrodeClientes1->setObjectName(QStringLiteral("ImportardoCadastrodeClientes1"));
    tsDetalhes->addAction(ImportardoCadastrodeClientes1);
    // The item itself is not switched with the mode; its handler tests isEditing.
    connect(ImportardoCadastrodeClientes1, &QAction::triggered, this,
            [this] { platform::guarded([this] { ImportardoCadastrodeClientes1Click(); }); });
    onExit(edtCpf, [this] { edtCpfExit(); });
    onExit(edtCnpj, [this] { edtCnpjExit(); });
    FormCreate();
    showList();
}

RegisterWindow::ButtonStates TfrmCadCorrentista::buttonStates(Mode mode) const
{
    ButtonStates s = RegisterWindow::buttonStates(mode);
    // Set after the base's answer, so no mode offers "Excluir".
    s.excluir = false;
    // One taken document is enough to hold "Salvar" off, and the two flags are kept apart so that
    // correcting one does not hide the other.
    if (isEditing())
        s.salvar = !m_cpfTaken && !m_cnpjTaken;
    return s;
}

void TfrmCadCorrentista::setFieldsEnabled(bool enabled)
{
    RegisterWindow::setFieldsEnabled(enabled);
    // The position is asked each time because the constructor moved the tabs. While browsing, the
    // details cannot be opened and the list is brought to the front.
    PageControl1->setTabEnabled(PageControl1->indexOf(tsDetalhes), mode() != Mode::Browsing);
    if (mode() == Mode::Browsing)
        showList();
}

void TfrmCadCorrentista::newRowDefaults()
{
    // A new holder starts with no document typed, so an answer about an earlier one must not block
    // it.
    m_cpfTaken = m_cnpjTaken = false;
    table()->FieldByName(QStringLiteral("dtcadastro")).setValue(platform::ServerClock::today());
    table()->FieldByName(QStringLiteral("codusuario")).setValue(CurrentUserCode.toLongLong());
    table()->FieldByName(QStringLiteral("usuario")).setValue(CurrentLogin);
}

void TfrmCadCorrentista::prepare(const NewHolder &holder)
{
    // Comes first: it starts the new row that the values below are written to.
    btnNovoClick();
    // An empty document is not written. The ones that are go straight to the fields without an
    // exit handler, so validateBeforeSave is the check that is sure to see them.
    if (!holder.cpf.isEmpty())
        table()->FieldByName(QStringLiteral("cpf")).setValue(holder.cpf);
    if (!holder.cnpj.isEmpty())
        table()->FieldByName(QStringLiteral("cnpj")).setValue(holder.cnpj);
    // The document is already filled in, so typing goes on with the name.
    edtCorrentista->setFocus();
}

void TfrmCadCorrentista::btnCancelarClick()
{
    RegisterWindow::btnCancelarClick();
    m_cpfTaken = m_cnpjTaken = false;
    refreshList();
}

// Another workstation may have registered the document meanwhile.
bool TfrmCadCorrentista::validateBeforeSave()
{
    // Stops at the first document taken, so a single message is shown and the second document may
    // be left unchecked until the next attempt.
    for (const Document document : {Document::Cpf, Document::Cnpj}) {
        if (checkTaken(document))
            return false;
    }
    return true;
}

// The answer is both stored for buttonStates and returned for validateBeforeSave, and the buttons
// are refreshed whether or not the document is taken.
bool TfrmCadCorrentista::checkTaken(Document document)
{
    const bool cpf = document == Document::Cpf;
    const QString text = (cpf ? edtCpf : edtCnpj)->text().trimmed();
    // A text of five characters or fewer counts as free without a query, so many holders may have
    // an empty CPF or CNPJ.
    const bool taken = text.size() > 5 && takenByAnother(document, text);
    (cpf ? m_cpfTaken : m_cnpjTaken) = taken;
    if (taken)
        inform(QStringLiteral("Este %1 já está presente em um dos correntistas cadastrasdos.")
                   .arg(cpf ? QStringLiteral("CPF") : QStringLiteral("CNPJ")),
               platform::titles::Atencao, Icon::Warning);
    refreshButtons();
    return taken;
}

bool TfrmCadCorrentista::takenByAnother(Document document, const QString &text)
{
    platform::Query same(this);
    // A column name cannot be a bound parameter, so it is put into the text from two fixed names.
    // What the user typed goes in through bind.
    same.setSql(QString::fromLatin1(kSameDocument)
                    .arg(document == Document::Cpf ? QStringLiteral("cpf") : QStringLiteral("cnpj")));
    // Changing holder 8, its own row is left out and only another holder with the document counts.
    // For a new holder :novo is 1 and every row counts. The document is compared as text, in the
    // form it was typed.
    same.bind(QStringLiteral("documento"), text)
        .bind(QStringLiteral("novo"), mode() == Mode::Inserting ? 1 : 0)
        .bind(QStringLiteral("codcor"), table()->FieldByName(QStringLiteral("codcor")).value());
    same.Open();
    return !same.IsEmpty();
}

// Validity comes first, and the register is asked only about a document that is valid or was just
// emptied. The user may go back to correct a wrong one or let it be cleared, so it does not stay
// in the field.
void TfrmCadCorrentista::documentExit(Document document)
{
    const bool cpf = document == Document::Cpf;
    QLineEdit *edit = cpf ? edtCpf : edtCnpj;
    const QString name = cpf ? QStringLiteral("CPF") : QStringLiteral("CNPJ");
    const bool valid = cpf ? platform::isValidCpf(edit->text()) : platform::isValidCnpj(edit->text());
    if (!valid) {
        if (ask(QStringLiteral("Este %1 está incorreto deseja conserta-lo agora?").arg(name)) ==
            Button::Yes) {
            // Returns without the lookup; leaving the field again runs the whole check once more.
            edit->setFocus();
            return;
        }
        // The field on the screen and the column are both emptied: checkTaken reads the first, and
        // the row is saved from the second.
        edit->clear();
        table()->FieldByName(cpf ? QStringLiteral("cpf") : QStringLiteral("cnpj")).setValue(QString());
    }
    // After clearing, the text is empty, so this sets the flag to false and releases "Salvar" if
    // an earlier document had blocked it.
    checkTaken(document);
}

void TfrmCadCorrentista::edtCpfExit()
{
    documentExit(Document::Cpf);
}

void TfrmCadCorrentista::edtCnpjExit()
{
    documentExit(Document::Cnpj);
}

void TfrmCadCorrentista::ImportardoCadastrodeClientes1Click()
{
    if (!isEditing())
        return;
    SearchTarget target;
    // Runs later, when a customer is picked, so importCustomer tests again that a holder is still
    // being typed.
    target.fill = [this](const QVariant &codcli) { return importCustomer(codcli); };
    platform::OpenWindowWith(windows::TfrmPesqCliente, this, target);
}

bool TfrmCadCorrentista::importCustomer(const QVariant &codcli)
{
    if (!isEditing())
        return false;
    // A code with no customer returns false and leaves the holder as it was.
    platform::Query customer(this);
    customer.setSql(QString::fromLatin1(kCustomer));
    customer.bind(QStringLiteral("codcli"), codcli);
    customer.Open();
    if (customer.IsEmpty())
        return false;
    const auto text = [&](const char *column) {
        return customer.FieldByName(QString::fromLatin1(column)).AsString();
    };
    // The column name serves twice, as the customer's column and as the holder's column put into
    // %1, which works because both tables call them cpf and cnpj. Short texts are skipped as in
    // checkTaken.
    const auto registered = [&](const char *column) {
        const QString document = text(column).trimmed();
        if (document.size() <= 5)
            return false;
        platform::Query holder(this);
        holder.setSql(QString::fromLatin1(kSameDocument).arg(QString::fromLatin1(column)));
        // With :novo = 1 the condition on codcor is already true, so the null key has no effect
        // and any holder with the document counts.
        holder.bind(QStringLiteral("documento"), document)
            .bind(QStringLiteral("novo"), 1)
            .bind(QStringLiteral("codcor"), QVariant());
        holder.Open();
        return !holder.IsEmpty();
    };
    // Both documents are tested before anything is written, so a refusal leaves what was typed
    // untouched.
    for (const char *column : {"cpf", "cnpj"}) {
        if (registered(column)) {
            inform(QStringLiteral("Este cliente já está cadastrado com este %1 como correntista.")
                       .arg(QString::fromLatin1(column).toUpper()),
                   platform::titles::Atencao, Icon::Warning);
            return false;
        }
    }
    // These columns have the same name in both tables. They overwrite what was typed, even with an
    // empty text when the customer has none.
    for (const char *column : {"endereco", "bairro", "cidade", "cep", "cnpj", "cpf", "tel1", "tel2",
                               "tel3", "uf", "rg"})
        table()->FieldByName(QString::fromLatin1(column)).setValue(text(column));
    // Copied apart, because the name is in cliente there and in correntista here.
    table()->FieldByName(QStringLiteral("correntista")).setValue(text("cliente"));
    // Flags raised by a document typed earlier no longer apply: the copied ones were just looked
    // up.
    m_cpfTaken = m_cnpjTaken = false;
    refreshButtons();
    return true;
}

TARVELO_REGISTER_WINDOW(TfrmCadCorrentista)
