/*
 * Lists customers filtered by salesperson, city, registration date and kind of person, and prints
 * them together with their last order. The controls hold the state: a search reads them, builds
 * the conditions and reopens the grid's dataset. The city combo depends on the salesperson, so a
 * change of salesperson reloads the cities before searching. The printout uses a dataset of its
 * own and goes either through the chosen city or, without a city filter, city by city over the
 * combo's entries.
 */
#include "reports/customers/tfrmrelclivendedor.h"

#include "app/windownames.h"
#include "platform/data/query.h"
#include "platform/numbers/clock.h"
#include "platform/radiogroup.h"
#include "reports/customers/customerlistprints.h"
#include "reports/sales/saleskit.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

using namespace platform;
using namespace Qt::StringLiterals;

namespace {

// The name falls back to nome only when apelido is null. An empty apelido is not null, so that row
// has a name of length 0 and is left out by the length condition.
constexpr auto kSalespeople = R"sql(
select codfunc, ifnull(apelido, nome) nome2
from cadfunc
where char_length(ifnull(apelido, nome)) > 1 and recebecomissao = 'S'
order by nome2, codfunc
)sql";

// %1: the salesperson's customers only, or nothing.
constexpr auto kCities = R"sql(
select distinct cidade
from cadcliente
%1
order by cidade
)sql";

// %1: the join of the salesperson, %2: the conditions.
constexpr auto kCustomers = R"sql(
select c.codcli, c.cliente, c.endereco, c.numero, c.bairro, c.cidade, c.uf, c.tel1, c.tel2, c.tel3,
       c.dtultvisita, c.cnpj, c.ie, c.fantasia, c.cpf
from cadcliente c
%1
where c.cliente is not null %2
order by c.bairro, c.cliente, c.codcli
)sql";

// The printout's customers with the last order each counted in statistics:
// all of them, or city by city as the database compares cities (a null city
// matching the null one).
constexpr auto kPrinted = R"sql(
select c.codcli, c.cliente, c.endereco, c.numero, c.bairro, c.cidade, c.uf, c.tel1, c.tel2, c.tel3,
       c.cnpj, c.ie, c.fantasia, c.cpf, u.numped ultped, u.vlliquido ultvalor, u.dtpedido ultdata
from cadcliente c
%1
left join pedido u on u.numped = (select max(p.numped) from pedido p
                                  where p.codcli = c.codcli and p.Estatistica = 'S')
where c.cliente is not null %2
order by c.bairro, c.cliente, c.codcli
)sql";

} // namespace

TfrmRelCliVendedor::TfrmRelCliVendedor(QWidget *owner) : ReportWindow(owner)
{
    setWindowTitle(u"Relação de Clientes por Vendedor"_s);
    qryVendedor = dataset(u"qryVendedor"_s, QString::fromUtf8(kSalespeople));
    qryVendedor->setShownRows(QStringLiteral("cadfunc"), QStringLiteral("codfunc"));
    qryCidade = dataset(u"qryCidade"_s);
    qryCidade->setShowsNoRows(QStringLiteral("valores distintos de uma coluna"));
    qryCliente = dataset(u"qryCliente"_s);
    qryCliente->setShownRows(QStringLiteral("cadcliente"), QStringLiteral("codcli"),
                             QStringLiteral("c"));
    // Separate from the grid's dataset, because the printout may reopen it once for each city.
    qryImpressao = dataset(u"qryImpressao"_s);
    qryImpressao->setShownRows(QStringLiteral("cadcliente"), QStringLiteral("codcli"),
                               QStringLiteral("c"));

    btnPesquisar = addButton(u"btnPesquisar"_s, u"Pesquisar"_s);
    btnImprimir = addButton(u"btnImprimir"_s, u"Imprimir"_s);
    btnSair = addButton(u"btnSair"_s, u"Sair"_s);
    headerLayout()->addStretch(1);

    const auto bold = [](QLabel *label) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
        label->setMinimumWidth(160);
    };
    chkVendedor = new QCheckBox(u"Filtrar por Vendedor"_s, Panel2);
    chkVendedor->setObjectName(u"chkVendedor"_s);
    chkVendedor->setChecked(true);
    cbVendedor = new RefreshingCombo(Panel2);
    cbVendedor->setObjectName(u"cbVendedor"_s);
    cbVendedor->setMinimumWidth(220);
    // Refills the combo just before it opens, so the choice is made among current salespeople.
    cbVendedor->beforePopup = [this] { loadSalespeople(); };
    lblVendedor = new QLabel(Panel2);
    lblVendedor->setObjectName(u"lblVendedor"_s);
    bold(lblVendedor);
    chkCidade = new QCheckBox(u"Filtrar por Cidade"_s, Panel2);
    chkCidade->setObjectName(u"chkCidade"_s);
    cbCidade = new RefreshingCombo(Panel2);
    cbCidade->setObjectName(u"cbCidade"_s);
    cbCidade->setMinimumWidth(220);
    cbCidade->setEnabled(false);
    cbCidade->beforePopup = [this] { loadCities(); };
    lblCidade = new QLabel(u"TODAS"_s, Panel2);
    lblCidade->setObjectName(u"lblCidade"_s);
    bold(lblCidade);
    chkCadastro = new QCheckBox(u"Filtrar por data de Cadastro"_s, Panel2);
    chkCadastro->setObjectName(u"chkCadastro"_s);
    d1 = new DateEdit(Panel2);
    d1->setObjectName(u"d1"_s);
    d2 = new DateEdit(Panel2);
    d2->setObjectName(u"d2"_s);
    // The dates are filled in from the server's day but start disabled; they count only once
    // chkCadastro is ticked.
    const auto [from, to] = defaultPeriod(PeriodDefault::MonthToDate, ServerClock::today());
    d1->setDate(from);
    d2->setDate(to);
    d1->setEnabled(false);
    d2->setEnabled(false);
    // The conditions go by position. Item 0 asks for a cpf of at least 14 characters, its 11
    // digits with two dots and a dash; item 1 for a cnpj of at least 18, its 14 digits with two
    // dots, a slash and a dash; item 2 adds no condition. Reordering the items would change what
    // each one filters.
    rgTipo = new RadioGroup("rgTipo", u"Tipo de Clientes:"_s,
                            {u"Pessoa Física "_s, u"Pessoa Jurídica "_s, u"Todos"_s}, 3, Panel2);
    rgTipo->setItemIndex(2);

    auto *salesperson = new QHBoxLayout;
    salesperson->addWidget(chkVendedor);
    salesperson->addWidget(cbVendedor);
    salesperson->addWidget(lblVendedor);
    salesperson->addSpacing(16);
    salesperson->addWidget(chkCidade);
    salesperson->addWidget(cbCidade);
    salesperson->addWidget(lblCidade);
    salesperson->addStretch(1);
    auto *period = new QHBoxLayout;
    auto *dates = new QVBoxLayout;
    dates->addWidget(chkCadastro);
    dates->addWidget(new QLabel(u"Digite o período dos pedidos:"_s, Panel2));
    auto *edits = new QHBoxLayout;
    edits->addWidget(d1);
    edits->addWidget(d2);
    edits->addStretch(1);
    dates->addLayout(edits);
    period->addLayout(dates);
    period->addSpacing(16);
    period->addWidget(rgTipo);
    period->addStretch(1);
    // Inserted at positions 0 and 1, so the salesperson and city row stays first and the period
    // row follows it.
    bodyLayout()->insertLayout(0, salesperson);
    bodyLayout()->insertLayout(1, period);

    DBGrid1 = addGrid(u"DBGrid1"_s, qryCliente,
                      {gridColumn(u"codcli"_s, u"Código"_s, 60), gridColumn(u"cliente"_s, u"Cliente"_s, 240),
                       gridColumn(u"endereco"_s, u"Endereço"_s, 200), gridColumn(u"numero"_s, u"Número"_s, 60),
                       gridColumn(u"bairro"_s, u"Bairro"_s, 140), gridColumn(u"cidade"_s, u"Cidade"_s, 140),
                       gridColumn(u"uf"_s, u"UF"_s, 30), gridColumn(u"tel1"_s, u"Telefone1"_s, 100),
                       gridColumn(u"tel2"_s, u"Telefone2"_s, 100), gridColumn(u"tel3"_s, u"Telefone3"_s, 100),
                       gridColumn(u"dtultvisita"_s, u"Dt.Últ.Visita"_s, 95), gridColumn(u"cnpj"_s, u"CNPJ"_s, 130),
                       gridColumn(u"ie"_s, u"Insc. Estadual"_s, 110), gridColumn(u"fantasia"_s, u"Fantasia"_s, 160),
                       gridColumn(u"cpf"_s, u"CPF"_s, 110)});
    setClientSize(1000, 600);

    onClick(btnPesquisar, [this] { btnPesquisarClick(); });
    onClick(btnImprimir, [this] { btnImprimirClick(); });
    onClick(btnSair, [this] { close(); });
    // The signal clicked answers the user only; a setChecked in code, such as the one above, does
    // not run the handler.
    connect(chkVendedor, &QCheckBox::clicked, this, [this] { guarded([this] { chkVendedorClick(); }); });
    // Picking another salesperson needs the same steps as ticking the box: new label, new cities,
    // new search.
    connect(cbVendedor, &QComboBox::activated, this, [this] { guarded([this] { chkVendedorClick(); }); });
    connect(chkCidade, &QCheckBox::clicked, this, [this] { guarded([this] { chkCidadeClick(); }); });
    connect(cbCidade, &QComboBox::activated, this, [this] {
        guarded([this] {
            lblCidade->setText(cbCidade->currentText());
            btnPesquisarClick();
        });
    });
    // Only enables or disables the dates. The list changes at the next search, which gives time to
    // type the period first.
    connect(chkCadastro, &QCheckBox::clicked, this, [this] { chkCadastroClick(); });
    connect(rgTipo, &RadioGroup::itemClicked, this, [this] { guarded([this] { btnPesquisarClick(); }); });
    setKeyButtons({{Qt::Key_Escape, btnSair}});

    // The order matters: the salesperson filter starts ticked, so loadCities needs the salesperson
    // already selected in the combo.
    loadSalespeople();
    lblVendedor->setText(cbVendedor->currentText());
    loadCities();
    openWithSearch(btnPesquisar);
}

void TfrmRelCliVendedor::loadSalespeople()
{
    // The code is remembered before the clearing and looked up afterwards. A salesperson no longer
    // in the list gives way to the first one, and an empty list leaves the index at -1.
    const QVariant chosen = cbVendedor->currentData();
    qryVendedor->Close();
    qryVendedor->Open();
    cbVendedor->clear();
    for (qryVendedor->First(); !qryVendedor->Eof(); qryVendedor->Next())
        cbVendedor->addItem(qryVendedor->FieldByName(u"nome2"_s).AsString(),
                            qryVendedor->FieldByName(u"codfunc"_s).value());
    const int again = chosen.isValid() ? cbVendedor->findData(chosen) : -1;
    cbVendedor->setCurrentIndex(again >= 0 ? again : (cbVendedor->count() > 0 ? 0 : -1));
}

void TfrmRelCliVendedor::loadCities()
{
    // The city is remembered by its text, as there is no code for it.
    const QString chosen = cbCidade->currentText();
    // With the filter ticked, only the cities where the chosen salesperson has customers are
    // offered; otherwise those of all customers.
    if (chkVendedor->isChecked())
        reopen(qryCidade, QString::fromUtf8(kCities).arg(u"where CodFunc = :codfunc"_s),
               {{u"codfunc"_s, cbVendedor->currentData()}});
    else
        reopen(qryCidade, QString::fromUtf8(kCities).arg(QString()));
    cbCidade->clear();
    for (qryCidade->First(); !qryCidade->Eof(); qryCidade->Next())
        cbCidade->addItem(qryCidade->FieldByName(u"cidade"_s).AsString(), qryCidade->FieldByName(u"cidade"_s).value());
    // If B was chosen and the new list holds A and C, the search for B gives -1 and A is selected.
    // Callers that show or use the city must therefore read the combo after this method.
    const int again = cbCidade->findText(chosen);
    cbCidade->setCurrentIndex(again >= 0 ? again : (cbCidade->count() > 0 ? 0 : -1));
}

// The cities are reloaded before the city label and the search, because the reload may select
// another city and both have to follow it.
void TfrmRelCliVendedor::chkVendedorClick()
{
    cbVendedor->setEnabled(chkVendedor->isChecked());
    lblVendedor->setText(chkVendedor->isChecked() ? cbVendedor->currentText() : u"TODOS"_s);
    loadCities();
    if (chkCidade->isChecked())
        lblCidade->setText(cbCidade->currentText());
    btnPesquisarClick();
}

// Reloads the cities even when the box is being cleared, then lets the label and the search follow
// the state of the box.
void TfrmRelCliVendedor::chkCidadeClick()
{
    loadCities();
    cbCidade->setEnabled(chkCidade->isChecked());
    lblCidade->setText(chkCidade->isChecked() ? cbCidade->currentText() : u"TODAS"_s);
    btnPesquisarClick();
}

void TfrmRelCliVendedor::chkCadastroClick()
{
    d1->setEnabled(chkCadastro->isChecked());
    d2->setEnabled(chkCadastro->isChecked());
}

// Builds the filters that the grid and the printout share, as text in which each part begins with
// "and", to follow the fixed condition of either query. It puts into values only the parameters
// whose placeholders it wrote. The city is left to the callers, since the printout may compare it
// differently and bind it many times.
QString TfrmRelCliVendedor::conditions(QVariantMap &values) const
{
    QString where;
    if (chkCadastro->isChecked()) {
        where += u" and c.dtcadastro between :d1 and :d2"_s;
        values.insert(u"d1"_s, d1->date());
        values.insert(u"d2"_s, d2->date());
    }
    // A document stored without its punctuation is too short for either kind.
    if (rgTipo->itemIndex() == 0)
        where += u" and char_length(trim(c.cpf)) >= 14"_s;
    else if (rgTipo->itemIndex() == 1)
        where += u" and char_length(trim(c.cnpj)) >= 18"_s;
    if (chkVendedor->isChecked()) {
        // Nothing picked from an empty list: no customer matches.
        where += u" and c.CodFunc = :codfunc"_s;
        values.insert(u"codfunc"_s, cbVendedor->currentData());
    }
    return where;
}

void TfrmRelCliVendedor::btnPesquisarClick()
{
    QVariantMap values;
    QString where = conditions(values);
    // Plain equality, so a null city chosen in the combo matches no customer.
    if (chkCidade->isChecked()) {
        where += u" and c.cidade = :cidade"_s;
        values.insert(u"cidade"_s, cbCidade->currentData());
    }
    // The join brings no columns; with the filter on, it drops customers whose CodFunc is not
    // registered in cadfunc.
    const QString join = chkVendedor->isChecked() ? u"join cadfunc f on f.codfunc = c.CodFunc"_s : QString();
    // Both markers are replaced in one call, so the text put in for the first is not searched for
    // the second.
    reopen(qryCliente, QString::fromUtf8(kCustomers).arg(join, where), values);
}

void TfrmRelCliVendedor::btnImprimirClick()
{
    // Brings the grid up to date with the filters, so the screen shows the selection about to be
    // printed.
    btnPesquisarClick();
    // The labels are set again because refilling a combo before it opens can move its selection
    // without the activated signal, leaving the old name on screen. The printout takes its
    // headings from these labels.
    lblVendedor->setText(chkVendedor->isChecked() ? cbVendedor->currentText() : u"TODOS"_s);
    lblCidade->setText(chkCidade->isChecked() ? cbCidade->currentText() : u"TODAS"_s);

    QVariantMap values;
    QString where = conditions(values);
    // Decides both the comparison and the way of printing. The <=> operator is true for two nulls,
    // where = is not, and so reaches the customers without a city.
    const bool byCity = !chkCidade->isChecked();
    // City by city the customers without a city come under the empty heading,
    // as the grid lists them; the chosen city is compared as the grid does.
    where += byCity ? u" and c.cidade <=> :cidade"_s : u" and c.cidade = :cidade"_s;
    const QString join = chkVendedor->isChecked() ? u"join cadfunc f on f.codfunc = c.CodFunc"_s : QString();
    // The last order is the one with the highest number among those with Estatistica 'S'. It is
    // left-joined, so a customer without one is still printed, with those columns null.
    const QString printed = QString::fromUtf8(kPrinted).arg(join, where);
    // Reopens the print dataset for one city. Inserting under the same key replaces the previous
    // city and leaves the other values alone.
    const auto open = [&](const QVariant &city) {
        values.insert(u"cidade"_s, city);
        reopen(qryImpressao, printed, values);
    };
    // One reader over the print dataset for the whole job; each reopening changes the rows it
    // gives.
    const QueryRows rows(*qryImpressao);

    SalespersonCustomers list;
    list.cidade = lblCidade->text();
    list.vendedor = lblVendedor->text();
    list.tipo = rgTipo->itemIndex() == 2 ? u"Pessoa Física e Jurídica"_s : rgTipo->itemText();
    list.periodo = chkCadastro->isChecked() ? d1->typed() + u" a "_s + d2->typed() : u"TODOS"_s;
    // Without the city filter every city of the list is a heading, also one
    // whose customers all fail the other filters.
    if (byCity) {
        // Refreshed here so that the headings come from the cities now in the database, under the
        // salesperson filter in force.
        loadCities();
        // Takes the stored values and not the texts shown, so that a null city stays null for the
        // comparison. Entries null, A and B make three headings, each with its own query.
        for (int i = 0; i < cbCidade->count(); ++i)
            list.cities << cbCidade->itemData(i);
        // Holds references to locals of this method, so it may be called only while the method
        // runs. Each call moves the shared rows to another city, so one city has to be read to its
        // end before the next is asked for.
        list.cityRows = [&](const QVariant &city) -> const ReportRows & {
            open(city);
            return rows;
        };
    } else {
        // With a single city the rows are opened once, before printing, and no cityRows is given.
        open(cbCidade->currentData());
    }
    list.byCity = byCity;
    PrintJob job(MatrixPrintProfile(u"Relação de Clientes por Vendedor"_s));
    printSalespersonCustomers(job, rows, list);
    job.close(this);
    // Closed only after the job is done, since the rows are read from it while printing.
    qryImpressao->Close();
    btnPesquisarClick();
}

TARVELO_REGISTER_WINDOW(TfrmRelCliVendedor)
