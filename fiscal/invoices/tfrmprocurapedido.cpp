/*
 * Searches the customers by a chosen column and opens the order window for the one picked,
 * provided he is enabled for invoices and his address is complete. The base SearchDialog holds the
 * list, whose SQL is rebuilt at each search from the filter table. When an address check fails, a
 * panel over the grid opens on the failing field, editing the customer through qryCadastro.
 * Closing the panel posts the row but does not go on to the orders: the clerk picks again, and the
 * checks run afresh.
 */
#include "fiscal/invoices/tfrmprocurapedido.h"

#include "app/fieldkit.h"
#include "app/formlayout.h"
#include "app/handoffs.h"
#include "app/maskedtext.h"
#include "app/parameters.h"
#include "app/windownames.h"
#include "platform/data/columntext.h"
#include "platform/data/query.h"
#include "platform/data/statement.h"
#include "platform/dialogs.h"
#include "platform/windowregistry.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;

// pick() appends MotivoNHabilitado straight after this text, hence the blank at its end.
const QString TfrmProcuraPedido::kNaoHabilitado =
    u"Não posso emitir nota fiscal para este cliente por ele não estar habilitado.\rO motivo é: "_s;

namespace {

struct Filter
{
    QString caption;
    QString prompt;
    const char *column; // this table's own names: never typed text
};

// The position in this list is also the combo's index: the constructor adds the captions in this
// order, and search() and cbFiltrosChange() look entries up by that index. A new filter therefore
// needs only an entry here, with a column of cadcliente.
const QList<Filter> &filters()
{
    static const QList<Filter> list{
        {u"CLIENTE"_s, u"DIGITE O NOME DO CLIENTE"_s, "cliente"},
        {u"CPF"_s, u"DIGITE O CPF"_s, "cpf"},
        {u"CNPJ"_s, u"DIGITE O CNPJ"_s, "cnpj"},
        {u"IE"_s, u"DIGITE O INSCRIÇÃO ESTADUAL"_s, "ie"},
        {u"FANTASIA"_s, u"DIGITE O NOME FANTASIA"_s, "fantasia"},
        {u"CIDADE"_s, u"DIGITE O CIDADE"_s, "cidade"},
    };
    return list;
}

// A column name cannot be a bound parameter, so %1 is filled from the filter table while the typed
// text stays bound as :texto. The customer whose code is in CodCliConsumidor is left out of every
// result.
constexpr auto kClientes = R"(
select codcli, cliente, fantasia, cpf, cnpj, ie, cidade, uf, HabilitadoNF, MotivoNHabilitado
from cadcliente
where %1 like :texto
  and codcli <> :consumidor
order by cliente)";

// Serves both the address check and the panel's dataset. The country columns have no edit on the
// panel, but writeMunicipality() sets them, so they must stay in the select.
constexpr auto kCadastro = R"(
select codcli, cliente, endereco, bairro, cidade, uf, numero, codmunicipio, cep, tel1, cpf, cnpj, ie,
       codpais, pais
from cadcliente
where codcli = :codcli)";

constexpr auto kMunicipio =
    "select id, nome, codpais, uf, pais from u_nfe_municipios where id = :id";

SearchDialog::Setup setup()
{
    SearchDialog::Setup s;
    s.objectName = u"frmProcuraPedido"_s;
    s.caption = u"Procura de Pedido"_s;
    s.clientSize = QSize(900, 500);
    s.prompt = filters().first().prompt;
    s.editName = u"edtPesquisa"_s;
    s.exitName = u"btnSair"_s;
    s.exitCaption = u"Sair [ESC]"_s;
    s.escCloses = true;
    s.queryName = u"qryClientes"_s;
    s.shownTable = QStringLiteral("cadcliente");
    s.shownKey = QStringLiteral("codcli");
    // The first statement uses the first filter, the same one the combo starts on, so prompt,
    // caption and SQL agree from the start.
    s.sql = QString::fromLatin1(kClientes).arg(QLatin1StringView(filters().first().column));
    s.match = SearchDialog::Match::Contains;
    s.columns = {
        gridColumn(u"codcli"_s, u"CÓDIGO"_s, 60),      gridColumn(u"cliente"_s, u"CLIENTE"_s, 230),
        gridColumn(u"fantasia"_s, u"FANTASIA"_s, 130), gridColumn(u"cpf"_s, u"CPF"_s, 105),
        gridColumn(u"cnpj"_s, u"CNPJ"_s, 125),         gridColumn(u"ie"_s, u"IE"_s, 90),
        gridColumn(u"cidade"_s, u"CIDADE"_s, 120),     gridColumn(u"uf"_s, u"UF"_s, 30)};
    s.pickField = u"codcli"_s;
    return s;
}

// The address an NF-e needs, checked in this order; the city and the state
// are reached through the municipality code, as the search fills them.
struct AddressCheck
{
    // Must be a column that kCadastro selects, since the check reads it from that row by name.
    const char *column;
    int shortest; // shorter than this (blanks trimmed) fails; 1: empty fails
    QString message;
    // A pointer to member, because this table is shared by all windows of the class while the
    // edits belong to one; VerificaEnderecoNFe resolves it with this->*check.field.
    QLineEdit *TfrmProcuraPedido::*field;
};

// Only the length is tested, not the content. A CEP needs 9 characters, so "01310-100" passes and
// "01310100", with 8, fails. The first failing entry decides the message, so the order here is the
// order in which the clerk is asked to complete the data.
const QList<AddressCheck> &addressChecks()
{
    using W = TfrmProcuraPedido;
    static const QList<AddressCheck> list{
        {"endereco", 5, u"Cliente está sem Endereço informado no Cadastro de Cliente"_s,
         &W::edtEndereco},
        {"codmunicipio", 7,
         u"Cliente está sem o Número do Código do Município informado no Cadastro de Cliente"_s,
         &W::edtCodMunicipio},
        {"cep", 9, u"Cliente está sem o Número do CEP informado no Cadastro de Cliente"_s,
         &W::edtCEP},
        {"bairro", 2, u"Cliente está sem Bairro informado no Cadastro de Cliente"_s, &W::edtBairro},
        {"numero", 1, u"Cliente está sem o Número do Endereço informado no Cadastro de Cliente"_s,
         &W::edtNumero},
        {"cidade", 2, u"Cliente está sem a Cidade informada no Cadastro de Cliente"_s,
         &W::edtCodMunicipio},
        {"tel1", 2, u"Cliente está sem o Telefone informado no Cadastro de Cliente"_s, &W::edtFone},
        {"uf", 2, u"Cliente está sem a UF informada no Cadastro de Cliente"_s, &W::edtCodMunicipio},
    };
    return list;
}

} // namespace

TfrmProcuraPedido::TfrmProcuraPedido(QWidget *owner) : SearchDialog(owner, setup())
{
    lblFiltros = new QLabel(u"FILTROS"_s, Panel1);
    lblFiltros->setObjectName(u"lblFiltros"_s);
    cbFiltros = new QComboBox(Panel1);
    cbFiltros->setObjectName(u"cbFiltros"_s);
    // The items go in before the signal is connected: adding the first one moves the index from -1
    // to 0, which would otherwise start a search before createPanel() has run.
    for (const Filter &f : filters())
        cbFiltros->addItem(f.caption);
    promptLabel->setObjectName(u"lblPesquisa"_s);
    header()->insertWidget(0, lblFiltros);
    header()->insertWidget(1, cbFiltros);
    connect(cbFiltros, &QComboBox::currentIndexChanged, this,
            [this] { platform::guarded([this] { cbFiltrosChange(); }); });
    createPanel();
    FormCreate();
}

void TfrmProcuraPedido::createPanel()
{
    qryCadastro = dataset(u"qryCadastro"_s, QString::fromLatin1(kCadastro));
    // Edits made on the panel are written to cadcliente.
    qryCadastro->setUpdateTable(u"cadcliente"_s);

    // The panel is placed in no layout of Panel2, so it can lie over the grid; centrePanel() gives
    // it its size and position.
    pnlCadastro = new QFrame(Panel2);
    pnlCadastro->setObjectName(u"pnlCadastro"_s);
    pnlCadastro->setFrameShape(QFrame::Panel);
    pnlCadastro->setFrameShadow(QFrame::Raised);
    pnlCadastro->setAutoFillBackground(true);
    auto *title = new QLabel(u"CADASTRO DE CLIENTE"_s, pnlCadastro);
    title->setObjectName(u"lblCadastro"_s);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    btnFechar = namedButton(pnlCadastro, "btnFechar", u"X"_s);
    btnCancelarCadastro = namedButton(pnlCadastro, "btnCancelarCadastro", u"Cancelar"_s);
    // Each edit made here is tied to a column of qryCadastro, so what is typed belongs to the
    // dataset's row and is posted or cancelled with it.
    const auto edit = [this](const char *name, const char *column, const QString &mask = {}) {
        return columnEdit(pnlCadastro, QString::fromLatin1(name), qryCadastro,
                          QString::fromLatin1(column), CharCase::Upper, 0, mask);
    };
    edtCliente = edit("edtCliente", "cliente");
    edtEndereco = edit("edtEndereco", "endereco");
    edtBairro = edit("edtBairro", "bairro");
    edtCidade = edit("edtCidade", "cidade");
    // City and state cannot be typed: they come with the municipality code, so that the three
    // always belong to the same town.
    edtCidade->setEnabled(false);
    edtUF = edit("edtUF", "uf");
    edtUF->setEnabled(false);
    edtNumero = edit("edtNumero", "numero");
    edtCodMunicipio = edit("edtCodMunicipio", "codmunicipio");
    edtCEP = edit("edtCEP", "cep", masks::Cep);
    edtFone = edit("edtFone", "tel1", masks::Phone);
    edtCPF = edit("edtCPF", "cpf", masks::Cpf);
    edtCNPJ = edit("edtCNPJ", "cnpj", masks::Cnpj);
    edtIE = edit("edtIE", "ie");
    edtCliente->setMinimumWidth(360);

    using namespace layout;
    VBox{HBox{title, Stretch{}, btnCancelarCadastro, btnFechar},
         Form{{u"Cliente", edtCliente},
              {u"Endereço", edtEndereco},
              {u"Bairro", edtBairro, u"Número", edtNumero},
              {u"Cidade", edtCidade, u"UF", edtUF},
              {u"Cód. Município", edtCodMunicipio, u"CEP", edtCEP},
              {u"Fone", edtFone, u"Inscrição Estadual", edtIE},
              {u"CPF", edtCPF, u"CNPJ", edtCNPJ}}}
        .attachTo(pnlCadastro);
    pnlCadastro->hide();
    onClick(btnFechar, &TfrmProcuraPedido::btnFecharClick);
    onClick(btnCancelarCadastro, &TfrmProcuraPedido::btnCancelarCadastroClick);
}

void TfrmProcuraPedido::cbFiltrosChange()
{
    promptLabel->setText(filters().value(cbFiltros->currentIndex()).prompt);
    search();
}

// The statement is closed, given its new text, bound and opened, in that order, since the searched
// column may have changed. The consumer's code is read from the parameters at each search, so a
// change there takes effect without reopening the window.
void TfrmProcuraPedido::search()
{
    // The combo does not exist while the base constructor runs, and has index -1 when nothing is
    // selected; both cases fall back to filter 0, the customer's name.
    const int index = qMax(0, cbFiltros ? cbFiltros->currentIndex() : 0);
    std::unique_ptr<platform::Query> parameters(ParametersColumns("CodCliConsumidor"));
    parameters->Open();
    query()->Close();
    query()->setSql(
        QString::fromLatin1(kClientes).arg(QLatin1StringView(filters().value(index).column)));
    bindSearch(searchEdit->text());
    query()->bind(u"consumidor"_s, parameters->FieldByName(u"CodCliConsumidor"_s).AsInteger());
    query()->Open();
}

// A pick is ignored with no current customer or while the panel is open. Only an "N" in
// HabilitadoNF refuses the customer; any other value, an empty one included, goes on to the
// address check. That comes second, so nobody is asked to complete the address of a customer who
// cannot be invoiced anyway.
void TfrmProcuraPedido::pick()
{
    if (!query()->Active() || query()->IsEmpty() || pnlCadastro->isVisible())
        return;
    centrePanel();
    if (query()->FieldByName(u"HabilitadoNF"_s).AsString() == u"N"_s) {
        platform::Warn(this,
                       kNaoHabilitado + query()->FieldByName(u"MotivoNHabilitado"_s).AsString(),
                       platform::titles::Atencao);
        return;
    }
    const qint64 codcli = query()->FieldByName(u"codcli"_s).AsInteger();
    if (!VerificaEnderecoNFe(codcli))
        return;
    platform::OpenWindowWith(windows::TfrmProcura, this, InvoiceCustomer{codcli});
}

// Reads the customer from the database again rather than from the list, so corrections just posted
// on the panel count. It stops at the first failure: a customer lacking both CEP and telephone is
// stopped for the CEP first, and for the telephone at the next pick.
bool TfrmProcuraPedido::VerificaEnderecoNFe(qint64 codcli)
{
    const auto customer = platform::sql::rows(kCadastro, {{"codcli", codcli}});
    if (customer->IsEmpty())
        return true;
    for (const AddressCheck &check : addressChecks()) {
        // Blanks at the ends do not count: "RUA  " trims to 3 characters and fails the 5 asked of
        // endereco.
        const QString value =
            customer->FieldByName(QString::fromLatin1(check.column)).AsString().trimmed();
        if (value.size() >= check.shortest)
            continue;
        platform::Warn(this, check.message, platform::titles::Atencao);
        openPanel(codcli, this->*check.field);
        return false;
    }
    return true;
}

void TfrmProcuraPedido::openPanel(qint64 codcli, QLineEdit *field)
{
    platform::sql::reopen(qryCadastro, {{"codcli", codcli}});
    // The row goes into edit at once because writeMunicipality() refuses to write while the
    // dataset is in Browse.
    qryCadastro->Edit();
    // An empty palette takes away the yellow left by an earlier opening; this has to come before
    // the new field is painted, or its colour would be lost too.
    for (QLineEdit *e : pnlCadastro->findChildren<QLineEdit *>())
        e->setPalette(QPalette());
    paintField(field, QColor(Qt::yellow));
    centrePanel();
    pnlCadastro->show();
    pnlCadastro->raise();
    field->setFocus();
    // While the panel is open the grid stays disabled, so the current customer cannot change
    // beneath it; both ways of closing enable it again.
    DBGrid1->setEnabled(false);
}

void TfrmProcuraPedido::centrePanel()
{
    pnlCadastro->resize(pnlCadastro->sizeHint());
    const QRect grid = DBGrid1->geometry();
    // With a 900 by 400 grid at 0,0 the centre is 449,199, so a panel of 500 by 260 is moved to
    // 199,69.
    pnlCadastro->move(grid.center() - QPoint(pnlCadastro->width() / 2, pnlCadastro->height() / 2));
}

void TfrmProcuraPedido::btnFecharClick()
{
    // A row already in Browse has nothing to post. When Post() returns false the panel stays open
    // with what was typed, and the clerk can correct it or use Cancelar.
    if (qryCadastro->State() != platform::DatasetState::Browse && !qryCadastro->Post())
        return;
    pnlCadastro->hide();
    DBGrid1->setEnabled(true);
    DBGrid1->viewport()->update();
    DBGrid1->setFocus();
}

// The way out of a panel whose "X" is refused (another workstation changed
// the customer meanwhile): nothing typed is written, and the customers are
// read again, so that the next pick checks the customer as he now is.
void TfrmProcuraPedido::btnCancelarCadastroClick()
{
    if (qryCadastro->State() != platform::DatasetState::Browse)
        qryCadastro->Cancel();
    qryCadastro->Close();
    pnlCadastro->hide();
    // The code is taken before search() closes the list; an invalid QVariant means there was no
    // current customer to return to.
    const QVariant codcli = query()->Active() && !query()->IsEmpty() ? query()->FieldByName(u"codcli"_s).value()
                                                                      : QVariant();
    search();
    if (codcli.isValid())
        query()->Locate(u"codcli"_s, codcli);
    DBGrid1->setEnabled(true);
    DBGrid1->setFocus();
}

// The town window gets a callback instead of a result: it calls writeMunicipality() with the
// chosen id and learns from the returned bool whether the town was taken.
void TfrmProcuraPedido::edtCodMunicipioEnter()
{
    platform::OpenWindowWith(
        windows::TfrmProcMunicipios, this,
        SearchTarget{{}, {}, [this](const QVariant &id) { return writeMunicipality(id); }});
}

// Fills city, state, country and code together, so they always describe one town. Nothing reaches
// the database here: the values wait in the row until btnFecharClick posts them, and Cancelar
// drops them. Without a row in edit, or with an unknown id, nothing is changed and the answer is
// false.
bool TfrmProcuraPedido::writeMunicipality(const QVariant &id)
{
    if (qryCadastro->State() == platform::DatasetState::Browse)
        return false;
    const auto town = platform::sql::rows(kMunicipio, {{"id", id}});
    if (town->IsEmpty())
        return false;
    const auto set = [this](const char *column, const QVariant &value) {
        qryCadastro->FieldByName(QString::fromLatin1(column)).setValue(value);
    };
    // A town's name runs to 55 characters, the customer's city to 30.
    set("cidade", platform::cutToChars(TfrmModelo::StripAccents(town->FieldByName(u"nome"_s).AsString()).toUpper(), 30));
    set("codpais", town->FieldByName(u"codpais"_s).value());
    set("uf", town->FieldByName(u"uf"_s).value());
    set("pais", town->FieldByName(u"pais"_s).value());
    set("codmunicipio", id);
    return true;
}

// Enter on the municipality code opens the town search and is not passed to the base dialog. Both
// key codes are tested because Qt reports the main key as Key_Return and the keypad's as
// Key_Enter.
bool TfrmProcuraPedido::previewKey(QWidget *receiver, QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && receiver == edtCodMunicipio) {
        platform::guarded([this] { edtCodMunicipioEnter(); });
        return true;
    }
    return SearchDialog::previewKey(receiver, event);
}

TARVELO_REGISTER_WINDOW(TfrmProcuraPedido)
