/*
 * Shows one customer's card: address data, next visit date, items bought, the total of a period
 * and a picture of the current item's product. prepare() must be called with the customer, since
 * the constructor only builds and connects the controls. The items come first without a date
 * limit; ticking the box or pressing Pesquisar narrows them to the typed period and works out the
 * total. Moving through the grid changes the picture, and Imprimir prints from the same customer
 * and item queries the window shows.
 */
#include "registers/customers/tfrmfichadecliente.h"
#include "app/parameters.h"

#include "platform/numbers/datetime.h"
#include "platform/dialogs.h"
#include "platform/numbers/clock.h"
#include "platform/numbers/format.h"
#include "platform/print/printjob.h"
#include "platform/settings.h"
#include "app/windownames.h"
#include "registers/customers/creditrules.h"
#include "registers/customers/customercardprint.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr auto kCustomer = "select * from cadcliente where codcli = :codcli";
// Every saved order of the customer: an order still being typed is none of
// the customer's purchases. A line whose order is gone is listed as before,
// so its order is read by its key and carries the saved orders' condition
// (db/89).
constexpr auto kItems = R"(
select pedidoitens.dtpedido, cadprod.descricao, pedidoitens.vlliq, pedidoitens.qt,
       pedidoitens.numped, pedidoitens.codprod, cadprod.referencia
from pedidoitens
join cadcliente on cadcliente.codcli = pedidoitens.codcli
join cadprod on cadprod.codprod = pedidoitens.codprod
left join pedido on pedido.numped = pedidoitens.numped
where cadcliente.codcli = :codcli
  and (:periodo = 0 or pedidoitens.dtpedido between :d1 and :d2)
  and (pedido.numped is null or (pedido.Estatistica is not null or pedido.dtfatura is not null))
order by pedidoitens.dtpedido desc)";
// BETWEEN includes both end dates. The sum is taken over whole orders in pedidosalvo, not over the
// item lines in the grid, and it is NULL when the period has no order.
constexpr auto kPeriodTotal = R"(
select sum(vlliquido) total
from pedidosalvo
where codcli = :codcli and dtpedido between :d1 and :d2)";

// Day and month take two digits, so 5 March 2024 is shown as 05/03/2024.
const QString kDateFormat = QStringLiteral("dd/MM/yyyy");
const QString kMoney = QStringLiteral("##,##0.00");

// Makes an empty, named label to be filled later. Image1 is one of these too, holding a pixmap
// instead of text.
QLabel *value(QWidget *parent, const char *name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

platform::DateEdit *dateEdit(QWidget *parent, const char *name)
{
    auto *edit = new platform::DateEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->addCalendar();
    return edit;
}

} // namespace

TfrmFichaDeCliente::TfrmFichaDeCliente(QWidget *owner) : TfrmModelo(owner)
{
    createControls();
    layoutControls();
    connectControls();
}

// The customer code has to be stored before FormCreate, which binds it to the customer query and,
// through loadGrid, to the items.
void TfrmFichaDeCliente::prepare(const CustomerCard &card)
{
    m_customer = card.codcli;
    FormCreate();
}

void TfrmFichaDeCliente::createControls()
{
    setObjectName(QStringLiteral("frmFichaDeCliente"));
    setWindowTitle(QStringLiteral("Ficha de Cliente"));
    CheckBox1 = new QCheckBox(QStringLiteral("Especificar Data"), Panel1);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    d1 = dateEdit(Panel1, "d1");
    d2 = dateEdit(Panel1, "d2");
    btnImprimir = new QPushButton(Imagens(5), QStringLiteral("Imprimir"), Panel1);
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    btnPesquisar = new QPushButton(Imagens(7), QStringLiteral("Pesquisar"), Panel1);
    btnPesquisar->setObjectName(QStringLiteral("btnPesquisar"));
    btnSair = new QPushButton(Imagens(6), QStringLiteral("Sair [ESC]"), Panel1);
    btnSair->setObjectName(QStringLiteral("btnSair"));
    lblCliente = value(Panel2, "lblCliente");
    lblEndereco = value(Panel2, "lblEndereco");
    lblCidade = value(Panel2, "lblCidade");
    lblCep = value(Panel2, "lblCep");
    lblUf = value(Panel2, "lblUf");
    lblFone = value(Panel2, "lblFone");
    DtProxVisita = value(Panel2, "DtProxVisita");
    DtProxVisita->setText(QStringLiteral("Data"));
    lblTotal = value(Panel2, "lblTotal");
    Image1 = value(Panel2, "Image1");
    Image1->setFixedSize(120, 120);
    // The picture is stretched to fill the 120 by 120 square, whatever its own proportions.
    Image1->setScaledContents(true);

    qryCliente = dataset("qryCliente", QString::fromLatin1(kCustomer));
    qryCliente->setShownRows(QStringLiteral("cadcliente"), QStringLiteral("codcli"));
    qryGrid = dataset("qryGrid", QString::fromLatin1(kItems));
    qryGrid->setShowsNoRows(QStringLiteral("uma listagem, sem a chave de cada linha"));
    qryVlTotalPeriodo = dataset("qryVlTotalPeriodo", QString::fromLatin1(kPeriodTotal));
    qryVlTotalPeriodo->setShowsNoRows(QStringLiteral("um total somado das linhas"));
    qryParametros = ParametersRow(this);
    DBGrid1 = new platform::DBGrid(Panel2);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataset(qryGrid, {gridColumn(QStringLiteral("dtpedido"), QStringLiteral("DATA"), 80), gridColumn(QStringLiteral("numped"), QStringLiteral("PEDIDO"), 60),
                                  gridColumn(QStringLiteral("referencia"), QStringLiteral("REFERENCIA"), 80),
                                  gridColumn(QStringLiteral("descricao"), QStringLiteral("DESCRIÇÃO"), 260),
                                  gridColumn(QStringLiteral("qt"), QStringLiteral("QTDE"), 60, kMoney),
                                  gridColumn(QStringLiteral("vlliq"), QStringLiteral("VALOR"), 80, kMoney)});
}

void TfrmFichaDeCliente::layoutControls()
{
    setClientSize(780, 520);
    auto *header = new QHBoxLayout(Panel1);
    header->addWidget(CheckBox1);
    header->addWidget(new QLabel(QStringLiteral("De:"), Panel1));
    header->addWidget(d1);
    header->addWidget(new QLabel(QStringLiteral("até:"), Panel1));
    header->addWidget(d2);
    header->addWidget(btnImprimir);
    header->addWidget(btnPesquisar);
    header->addWidget(btnSair);
    auto *body = new QVBoxLayout(Panel2);
    auto *card = new QGridLayout;
    // Puts the caption in column c and its value in c + 1, so pairs start at columns 0 and 2 and
    // fill columns 0 to 3. The picture takes column 4 across rows 0 to 4. Captions are decoded as
    // UTF-8 because some have accents.
    const auto row = [&](int r, int c, const char *caption, QLabel *label) {
        card->addWidget(new QLabel(QString::fromUtf8(caption), Panel2), r, c);
        card->addWidget(label, r, c + 1);
    };
    row(0, 0, "CLIENTE:", lblCliente);
    row(1, 0, "ENDEREÇO:", lblEndereco);
    row(2, 0, "CIDADE:", lblCidade);
    row(2, 2, "CEP:", lblCep);
    row(3, 0, "UF:", lblUf);
    row(3, 2, "FONE:", lblFone);
    row(4, 0, "PRÓX.VISITA:", DtProxVisita);
    row(4, 2, "TOTAL:", lblTotal);
    card->addWidget(Image1, 0, 4, 5, 1);
    body->addLayout(card);
    // The stretch factor gives the grid the spare height when the window grows.
    body->addWidget(DBGrid1, 1);
}

void TfrmFichaDeCliente::connectControls()
{
    onClick(btnImprimir, &TfrmFichaDeCliente::btnImprimirClick);
    onClick(btnPesquisar, &TfrmFichaDeCliente::btnPesquisarClick);
    onClick(btnSair, &TfrmFichaDeCliente::btnSairClick);
    setKeyButtons({{Qt::Key_Escape, btnSair}, {Qt::Key_F5, btnPesquisar}, {Qt::Key_F3, btnImprimir}});
    // Ticking the box from code runs the step as a click does.
    connect(CheckBox1, &QCheckBox::toggled, this,
            [this] { platform::guarded([this] { CheckBox1Click(); }); });
    // Tied to the query and not to the grid's painting, so the picture follows the current row
    // however the query was moved.
    connect(qryGrid, &platform::Query::scrolled, this,
            [this] { platform::guarded([this] { DBGrid1DrawColumnCell(); }); });
}

void TfrmFichaDeCliente::FormCreate()
{
    qryCliente->bind(QStringLiteral("codcli"), m_customer);
    qryCliente->Open();
    // Opened before the items are loaded, because the picture step takes its folder from this row
    // as soon as the grid moves.
    qryParametros->Open();
    const auto field = [this](const char *name) {
        return qryCliente->FieldByName(QString::fromLatin1(name)).AsString();
    };
    lblCliente->setText(field("cliente"));
    lblEndereco->setText(field("endereco"));
    lblCidade->setText(field("cidade"));
    lblCep->setText(field("cep"));
    lblUf->setText(field("uf"));
    lblFone->setText(field("tel1"));
    loadGrid(false);
    const auto interval = qryCliente->FieldByName(QStringLiteral("periodicidade")).AsInteger();
    // Counted from the server's date, so a wrong workstation clock does not matter. The result
    // stays in m_nextVisit because printing uses it again.
    m_nextVisit = nextVisit(platform::ServerClock::today(), int(interval));
    DtProxVisita->setText(m_nextVisit.toString(kDateFormat));
}

// Runs the item query again, for everything or for the typed period. With periodo at 0 the date
// condition holds for every row and the two dates have no effect; at 1 the order date must lie
// between them. A blank or unreadable date is bound as a null QDate, which is why
// btnPesquisarClick checks both before asking for a period.
void TfrmFichaDeCliente::loadGrid(bool period)
{
    qryGrid->Close();
    qryGrid->bind(QStringLiteral("codcli"), m_customer);
    qryGrid->bind(QStringLiteral("periodo"), period ? 1 : 0);
    qryGrid->bind(QStringLiteral("d1"), platform::TryStrToDate(d1->typed()).value_or(QDate()));
    qryGrid->bind(QStringLiteral("d2"), platform::TryStrToDate(d2->typed()).value_or(QDate()));
    qryGrid->Open();
}

void TfrmFichaDeCliente::btnPesquisarClick()
{
    const QDate from = platform::TryStrToDate(d1->typed()).value_or(QDate());
    const QDate to = platform::TryStrToDate(d2->typed()).value_or(QDate());
    // Both dates must be readable, but their order is not tested: from 10/05 to 01/05 matches
    // nothing, leaving the grid empty and the total blank.
    if (!from.isValid() || !to.isValid()) {
        platform::Warn(this, QStringLiteral("Informe um período válido."), platform::titles::Atencao);
        d1->setFocus();
        return;
    }
    // The grid reads the dates from the fields again, while the total below uses the values just
    // parsed; both come from the same text, so they cover the same period.
    loadGrid(true);
    qryVlTotalPeriodo->Close();
    qryVlTotalPeriodo->bind(QStringLiteral("codcli"), m_customer);
    qryVlTotalPeriodo->bind(QStringLiteral("d1"), from);
    qryVlTotalPeriodo->bind(QStringLiteral("d2"), to);
    qryVlTotalPeriodo->Open();
    const platform::Field &total = qryVlTotalPeriodo->FieldByName(QStringLiteral("total"));
    // A period without orders gives a NULL sum, shown as blank and not as a formatted zero.
    lblTotal->setText(total.IsNull() ? QString() : platform::FormatFloat(kMoney, total.AsMoney()));
}

void TfrmFichaDeCliente::CheckBox1Click()
{
    if (CheckBox1->isChecked()) {
        d1->setEnabled(true);
        d2->setEnabled(true);
        const QDate today = platform::ServerClock::today();
        // Both dates are filled before the search because btnPesquisarClick reads them from the
        // fields. Ticking the box therefore lists today's items at once, and the focus then goes
        // to the first date for typing another period.
        d1->setDate(today);
        d2->setDate(today);
        btnPesquisarClick();
        d1->setFocus();
    } else {
        // Unticking brings back the items of all dates, whatever the date fields still contain.
        loadGrid(false);
        d1->setEnabled(false);
        d2->setEnabled(false);
    }
}

void TfrmFichaDeCliente::DBGrid1DrawColumnCell()
{
    // Without a current item or a parameters row there is no reference or folder to build a path
    // from.
    if (!qryGrid->Active() || qryGrid->IsEmpty() || qryParametros->IsEmpty())
        return;
    const QString folder = qryParametros->FieldByName(QStringLiteral("fotos")).AsString();
    const QString product = qryGrid->FieldByName(QStringLiteral("referencia")).AsString();
    QPixmap picture;
    // The parts are joined with no separator added, so fotos must end with one: a folder of
    // "fotos/" and a reference of "A10" give "fotos/A10.jpg". The second load is tried only when
    // the first fails, which makes logo.jpg the stand-by for products without a picture.
    if (picture.load(platform::windowsPath(folder + product + QStringLiteral(".jpg")))
        || picture.load(platform::windowsPath(folder + QStringLiteral("logo.jpg"))))
        Image1->setPixmap(picture);
}

void TfrmFichaDeCliente::btnImprimirClick()
{
    // With a period typed, the card prints the items and the total of the
    // period its fields show, searched for it first.
    if (platform::TryStrToDate(d1->typed()) && platform::TryStrToDate(d2->typed()))
        btnPesquisarClick();
    platform::PrintProfile profile;
    profile.title = QStringLiteral("Ficha de Cliente");
    platform::PrintJob job(profile);
    // These read the queries already open, so the paper carries the rows on screen. The customer
    // goes in as its current row alone and the items by address, so items has to stay in scope
    // while the card is printed.
    const platform::QueryRows customer(*qryCliente);
    const platform::QueryRows items(*qryGrid);
    printCustomerCard(job, {.customer = platform::PrintContext(customer, customer.current()),
                            .items = &items,
                            .nextVisit = m_nextVisit});
    job.close(this);
}

void TfrmFichaDeCliente::btnSairClick()
{
    close();
}

// The screen's own keys only: F3 prints here instead of starting the calculator.
void TfrmFichaDeCliente::FormKeyDown(QKeyEvent *event)
{
    // The keys are those given to setKeyButtons: Escape leaves, F5 searches and F3 prints. The
    // base class's handler is not called from here.
    clickKeyButton(event);
}

TARVELO_REGISTER_WINDOW(TfrmFichaDeCliente)
