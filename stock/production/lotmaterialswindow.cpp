/*
 * Shows one lot's sold products beside the raw materials and unfinished products its order needs,
 * and prints them as up to three lists. The constructor gives four queries their SQL and ties
 * three to grids; the fourth, raw materials with their storage address, serves the address check
 * and the printed list. prepare has to run before the button is used, because it stores the lot
 * and opens the queries that everything later reads. The button may start the order, which can
 * change the raw materials, and then prints from those same open queries, so they are read again
 * in between when the start added material.
 */
#include "stock/production/lotmaterialswindow.h"

#include "app/formlayout.h"
#include "app/reportwindow.h"
#include "platform/dialogs.h"
#include "platform/numbers/format.h"
#include "platform/print/printjob.h"
#include "stock/production/lotprint.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace {

// The needs of the lot's current order, summed per raw material.
constexpr auto kRaw = R"(
select itensos.codmateriaprima codigo, materia.descricao, materia.und unidade, sum(itensos.qt) qt
from cadlote
join itensos on itensos.codos = cadlote.codos
join cadprod materia on materia.codprod = itensos.codmateriaprima
where cadlote.codlote = :lote
group by itensos.codmateriaprima, materia.descricao, materia.und
order by materia.descricao)";

// Gives its columns the same names as kRaw (codigo, descricao, unidade, qt), so one grid builder
// in the constructor and one call form of rowsOf serve both. Two order lines of 2 and 3.5 for the
// same product come out as one row of 5.5.
constexpr auto kUnfinished = R"(
select itensosinacabado.codprodi codigo, inacabado.descricao, inacabado.und unidade, sum(itensosinacabado.qt) qt
from cadlote
join itensosinacabado on itensosinacabado.codos = cadlote.codos
join cadprod inacabado on inacabado.codprod = itensosinacabado.codprodi
where cadlote.codlote = :lote
group by itensosinacabado.codprodi, inacabado.descricao, inacabado.und
order by inacabado.descricao)";

// The raw materials where they are stored: only those with an address.
constexpr auto kWithAddress = R"(
select itensos.codmateriaprima codigo, materia.descricao, sum(itensos.qt) qt,
       cadendereco.predio, cadendereco.rua, cadendereco.nivel, cadendereco.apto
from cadlote
join itensos on itensos.codos = cadlote.codos
join cadprod materia on materia.codprod = itensos.codmateriaprima
join cadendereco on cadendereco.codendereco = materia.codendereco and cadendereco.codprod = materia.codprod
where cadlote.codlote = :lote
group by itensos.codmateriaprima, materia.descricao, cadendereco.predio, cadendereco.rua, cadendereco.nivel,
         cadendereco.apto
order by cadendereco.predio, cadendereco.rua, cadendereco.nivel, cadendereco.apto, materia.descricao)";

const QString kNoAddress = u"Existem itens que não tem endereçamento cadastrado."_s;

// Copies an open query into rows for printLotList. The code's column is a parameter because the
// sold items call it codprod and the other queries codigo. The flags may be set only for a query
// that selects secao, or the four address columns.
QList<production::LotRow> rowsOf(platform::Query *query, const QString &codeField, bool withSection = false,
                                 bool withAddress = false)
{
    QList<production::LotRow> rows;
    for (query->First(); !query->Eof(); query->Next()) {
        production::LotRow row;
        row.code = query->FieldByName(codeField).AsString();
        row.description = query->FieldByName(u"descricao"_s).AsString();
        // The printed list has no section column, so the section joins the description: "Porta" in
        // section "Corte" prints as "Porta - Corte".
        if (withSection)
            row.description += u" - "_s + query->FieldByName(u"secao"_s).AsString();
        row.qt = query->FieldByName(u"qt"_s).AsFloat();
        if (withAddress) {
            row.predio = query->FieldByName(u"predio"_s).AsString();
            row.rua = query->FieldByName(u"rua"_s).AsString();
            row.nivel = query->FieldByName(u"nivel"_s).AsString();
            row.apto = query->FieldByName(u"apto"_s).AsString();
        }
        rows.append(row);
    }
    // The query may also feed a grid on screen, so its cursor goes back to the first row instead
    // of staying past the last one.
    query->First();
    return rows;
}

} // namespace

// The setup is copied into m_setup because its titles and the starts flag are needed long after
// construction, at each press of the button.
LotMaterialsWindow::LotMaterialsWindow(QWidget *owner, const Setup &setup) : TfrmModelo(owner), m_setup(setup)
{
    setObjectName(QString::fromLatin1(setup.objectName));
    setWindowTitle(setup.caption);
    setClientSize(720, 520);
    qryItens = dataset(u"qryItens"_s, setup.itemsSql);
    qryItens->setShowsNoRows(QStringLiteral("totais por grupo"));
    qryMateriaPrima = dataset(u"qryMateriaPrima"_s, QString::fromLatin1(kRaw));
    qryMateriaPrima->setShowsNoRows(QStringLiteral("totais por grupo"));
    qryInacabados = dataset(u"qryInacabados"_s, QString::fromLatin1(kUnfinished));
    qryInacabados->setShowsNoRows(QStringLiteral("totais por grupo"));
    qryEndereco = dataset(u"qryEndereco"_s, QString::fromLatin1(kWithAddress));
    qryEndereco->setShowsNoRows(QStringLiteral("totais por grupo"));
    const QString mask = u",0.000"_s;
    // Built apart from the other two grids: its code column is codprod and it has no unit column.
    grdItens = new platform::DBGrid(this);
    grdItens->setObjectName(u"grdItens"_s);
    grdItens->setDataset(qryItens, {gridColumn(u"codprod"_s, u"Código"_s, 80),
                                    gridColumn(u"descricao"_s, u"Descrição"_s, 400),
                                    gridColumn(u"qt"_s, u"Quantidade"_s, 100, mask)});
    // Captures the mask by reference, which holds because the lambda is called only inside this
    // constructor.
    const auto grid = [this, &mask](const char *name, platform::Query *query) {
        auto *g = new platform::DBGrid(this);
        g->setObjectName(QString::fromLatin1(name));
        g->setDataset(query, {gridColumn(u"codigo"_s, u"Código"_s, 80), gridColumn(u"descricao"_s, u"Descrição"_s, 360),
                              gridColumn(u"unidade"_s, u"UND"_s, 50), gridColumn(u"qt"_s, u"Quantidade"_s, 100, mask)});
        return g;
    };
    grdMateriaPrima = grid("grdMateriaPrima", qryMateriaPrima);
    grdInacabados = grid("grdInacabados", qryInacabados);
    SpeedButton1 = HeaderButton("SpeedButton1", setup.button, 5);
    btnSair = HeaderButton("btnSair", u"Sair"_s, 6);
    LayOutHeaderButtons({SpeedButton1, btnSair});

    tsMateriaPrima = new QWidget(this);
    tsInacabados = new QWidget(this);
    using namespace layout;
    VBox{grdMateriaPrima}.attachTo(tsMateriaPrima);
    VBox{grdInacabados}.attachTo(tsInacabados);
    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(u"PageControl1"_s);
    PageControl1->addTab(tsMateriaPrima, u"Matéria-Prima"_s);
    PageControl1->addTab(tsInacabados, u"Produtos Inacabados"_s);
    VBox{Group{u"Relação de Produtos Vendidos"_s, grdItens},
         Group{u"Relação de Matéria Prima / Produtos Inacabados"_s, PageControl1}}
        .attachTo(Panel2);

    onClick(SpeedButton1, &LotMaterialsWindow::SpeedButton1Click);
    onClick(btnSair, &LotMaterialsWindow::btnSairClick);
}

// Can be called again for another lot: each query is closed before the new lot number is bound and
// opened. The lot is kept whole, since starting needs its codos and the print titles its number.
void LotMaterialsWindow::prepare(const ProductionLot &lot)
{
    m_lot = lot;
    for (platform::Query *query : {qryItens, qryMateriaPrima, qryInacabados, qryEndereco}) {
        query->Close();
        query->bind(u"lote"_s, lot.lote).Open();
    }
    platform::Query name(nullptr);
    name.setSql(u"select lote from cadlote where codlote = :lote"_s);
    name.bind(u"lote"_s, lot.lote).Open();
    // A lot that is not found leaves the name empty, and the titles then end after the dash.
    m_lotName = name.IsEmpty() ? QString() : name.fieldAt(0).AsString();
    // The address query uses an inner join, so a raw material without a registered address drops
    // out of it. With 12 raw materials and 11 of them addressed the counts differ, and the user is
    // told before printing.
    if (qryMateriaPrima->RecordCount() != qryEndereco->RecordCount())
        warn(kNoAddress);
}

bool LotMaterialsWindow::ask(const QString &question)
{
    return platform::Ask(this, question, platform::titles::Pergunta);
}

void LotMaterialsWindow::warn(const QString &text)
{
    platform::MessageBox(this, {.text = text, .title = platform::titles::Atencao, .icon = platform::Icon::Warning});
}

// Puts nothing between the title and the number, so the title has to bring its own space: "Lote "
// with lot 15 named "Norte" gives "Lote 15 - Norte".
QString LotMaterialsWindow::lotTitle(const QString &title) const
{
    return title + QString::number(m_lot.lote) + u" - "_s + m_lotName;
}

// Starting takes the raw materials out once: a second press finds the order
// started and moves nothing.
void LotMaterialsWindow::SpeedButton1Click()
{
    // Where the window does not start orders, the question is skipped by the short circuit.
    // Printing follows in every case, also after a No or when the order had already been started.
    if (m_setup.starts
        && platform::MessageBox(this, {.text = u"Deseja iniciar essa OS?"_s,
                                       .title = platform::titles::Atencao,
                                       .icon = platform::Icon::Question,
                                       .buttons = platform::Button::Yes | platform::Button::No})
               == platform::Button::Yes) {
        // Filled by startOrder. Entries here together with Done mean that the order did start, but
        // with fewer ready pieces than it had reserved.
        QList<production::ShortPiece> missing;
        if (production::startOrder(m_lot.codos, &missing) != production::Step::Done)
            warn(u"Esta OS já foi iniciada; o estoque não foi movimentado de novo."_s);
        else if (!missing.isEmpty())
            tellShortPieces(missing);
    }
    printAll();
}

// The pieces the order counted on that the stock no longer held: their raw
// material is now on the order, and the lists printed next show it.
void LotMaterialsWindow::tellShortPieces(const QList<production::ShortPiece> &missing)
{
    QString text = u"O estoque não tem mais todos os produtos inacabados já montados que esta OS aproveitaria:"_s;
    const QString mask = u"##,##0.###"_s;
    // All four values go into a single arg call, so a description that happens to contain "%1" is
    // not taken for a placeholder.
    for (const production::ShortPiece &piece : missing)
        text += u"\n%1 - %2: %3 reservados, %4 tirados do estoque"_s.arg(
            QString::number(piece.codprodi), piece.descricao, platform::FormatFloat(mask, piece.held),
            platform::FormatFloat(mask, piece.taken));
    text += u"\nA matéria-prima do que falta foi incluída na OS."_s;
    platform::Inform(this, text, platform::titles::Atencao);
    // Both are read again together because printAll compares their row counts; refreshing just one
    // could make them differ for no real reason.
    for (platform::Query *query : {qryMateriaPrima, qryEndereco})
        query->Reopen();
}

// Each question stands alone, so a No skips one list and goes on to the next. The company header
// is read once for all of them.
void LotMaterialsWindow::printAll()
{
    const production::CompanyHeader company = production::companyHeader();
    // Every list is a print job of its own. The page header set by printLotList refers to the job,
    // which therefore has to live until close has finished.
    const auto print = [&](const QString &title, int quantityTitle, const QList<production::LotRow> &rows,
                           bool address) {
        platform::PrintJob job(MatrixPrintProfile(windowTitle()));
        production::printLotList(job, company, lotTitle(title), quantityTitle, rows, address);
        job.close(this);
    };
    // The section is optional in the window's SQL; finding the field in the open query decides
    // whether it is added to the descriptions.
    if (ask(u"Deseja imprimir os itens a serem fabricados?"_s))
        print(m_setup.itemsTitle, m_setup.itemsQuantityTitle,
              rowsOf(qryItens, u"codprod"_s, qryItens->FindField(u"secao"_s) != nullptr), false);
    if (ask(u"Deseja imprimir a relação de Produtos Inacabados?"_s))
        print(m_setup.unfinishedTitle, 80, rowsOf(qryInacabados, u"codigo"_s), false);
    if (ask(u"Deseja imprimir a relação de matéria-prima?"_s)) {
        if (!ask(u"Deseja incluir endereço do produto?"_s)) {
            print(m_setup.rawTitle, 80, rowsOf(qryMateriaPrima, u"codigo"_s), false);
        } else if (qryMateriaPrima->RecordCount() != qryEndereco->RecordCount()) {
            // Compared again here because starting the order may have added raw materials since
            // prepare. With an address missing, no raw material list is printed, rather than one
            // that silently leaves items out.
            warn(kNoAddress);
        } else {
            // The 80 has no effect here: with addresses, printLotList places the quantity title
            // itself, ending at column 71.
            print(m_setup.rawTitle, 80, rowsOf(qryEndereco, u"codigo"_s, false, true), true);
        }
    }
}

void LotMaterialsWindow::btnSairClick()
{
    close();
}
