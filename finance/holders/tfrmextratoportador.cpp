/*
 * Shows the holders one title has had, move by move, and prints them. The constructor builds the
 * window empty; prepare then fills the labels, keeps the title in m_title and opens qryExtrato for
 * its codrec. btnImprimirClick uses m_title and the rows already loaded, so prepare has to come
 * first. The history is a union of six selects, one per kind of holder, and a row shows in those
 * whose join and conditions it meets.
 */
#include "finance/holders/tfrmextratoportador.h"

#include "app/formlayout.h"
#include "app/windownames.h"
#include "finance/holders/holderhistoryprint.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"
#include "platform/numbers/format.h"
#include "platform/print/printdata.h"
#include "platform/print/printjob.h"

#include <QLabel>
#include <QPushButton>

namespace {

// Each row once, under the holder its column names. A bank holds a title by
// two codes: custody and deposits write the bank's number (bancos), a
// transfer the code of an own account (cadbanco). A cheque movement made by a
// user without an employee (or whose employee was removed) names no one: it
// shows under the login that made it, so that no move is missing.
constexpr auto kHistory = R"(
select p.CodPortador, p.DtPorte, p.HrPorte, p.CodFornec, p.CodCli, p.CodFunc, p.Historico,
       p.CodUsuario, p.Usuario, p.CodRec, f.nome as PORTADOR, 'FUNCIONÁRIO' as TIPO
from portador p
join cadfunc f on f.codfunc = p.CodFunc
where p.CodRec = :codrec
union all
select p.CodPortador, p.DtPorte, p.HrPorte, p.CodFornec, p.CodCli, p.CodFunc, p.Historico,
       p.CodUsuario, p.Usuario, p.CodRec, f.fantasia, 'FORNECEDOR'
from portador p
join cadfornec f on f.codfornec = p.CodFornec
where p.CodRec = :codrec
union all
select p.CodPortador, p.DtPorte, p.HrPorte, p.CodFornec, p.CodCli, p.CodFunc, p.Historico,
       p.CodUsuario, p.Usuario, p.CodRec, c.cliente, 'CLIENTE'
from portador p
join cadcliente c on c.codcli = p.CodCli
where p.CodRec = :codrec
union all
select p.CodPortador, p.DtPorte, p.HrPorte, p.CodFornec, p.CodCli, p.CodFunc, p.Historico,
       p.CodUsuario, p.Usuario, p.CodRec, 'ADMIN', 'ADM. SISTEMA'
from portador p
where p.CodRec = :codrec
  and p.CodUsuario = 1 and p.CodFunc = 0
  and p.CodCli is null and p.CodFornec is null and p.CodBanco is null
union all
select p.CodPortador, p.DtPorte, p.HrPorte, p.CodFornec, p.CodCli, p.CodFunc, p.Historico,
       p.CodUsuario, p.Usuario, p.CodRec, p.Usuario, 'USUÁRIO'
from portador p
left join cadfunc f on f.codfunc = p.CodFunc
where p.CodRec = :codrec
  and p.CodFunc is not null and f.codfunc is null
  and not (p.CodUsuario = 1 and p.CodFunc = 0)
  and p.CodCli is null and p.CodFornec is null and p.CodBanco is null
union all
select p.CodPortador, p.DtPorte, p.HrPorte, p.CodFornec, p.CodCli, p.CodFunc, p.Historico,
       p.CodUsuario, p.Usuario, p.CodRec,
       coalesce(case when p.Historico like 'Cheque enviado para %' then b.banco else cb.banco end,
                concat('BANCO ', p.CodBanco)),
       'BANCO'
from portador p
left join bancos b on b.codbanco = p.CodBanco
left join cadbanco cb on cb.codbanco = p.CodBanco
where p.CodRec = :codrec
  and p.CodBanco is not null
order by CodPortador)";

} // namespace

TfrmExtratoPortador::TfrmExtratoPortador(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmExtratoPortador"));
    setWindowTitle(QStringLiteral("Extrato do Título"));
    // The order matters: layOut and connectHandlers use the widgets that createControls makes. No
    // query is opened yet, as the title is not known.
    createControls();
    layOut();
    connectHandlers();
}

void TfrmExtratoPortador::createControls()
{
    // Read as UTF-8, since the SQL holds accented words. How a row finds its select when the other
    // holder codes are null: CodFunc 7 shows the name of employee 7 or, if there is none, the
    // login under USUÁRIO; CodFunc 0 written by user 1 shows ADMIN. As union all drops no doubles,
    // the conditions of ADMIN and USUÁRIO have to exclude each other.
    qryExtrato = dataset(QStringLiteral("qryExtrato"), QString::fromUtf8(kHistory));
    qryExtrato->setShowsNoRows(QStringLiteral("linhas de várias tabelas unidas"));
    // Makes a framed label that looks like a read-only field; the minimum width holds its place
    // while the text is empty or short.
    const auto shown = [this](const char *name, int width) {
        QLabel *l = label(name);
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setMinimumWidth(width);
        return l;
    };
    lblCliente = shown("lblCliente", 320);
    lblCpf = shown("lblCpf", 130);
    lblCnpj = shown("lblCnpj", 150);
    lblValor = shown("lblValor", 100);
    lblValor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblPedido = shown("lblPedido", 100);
    lblNumCheque = shown("lblNumCheque", 100);
    lblLancamento = shown("lblLancamento", 100);
    btnImprimir = HeaderButton("btnImprimir", QStringLiteral("Imprimir"), 5);
    btnSair = HeaderButton("btnSair", QStringLiteral("Sair"), 6);
    DBGrid1 = new platform::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // The column names are those of the first select; the later ones only have to follow its
    // order. A bank with no name in the table picked by its history text shows its code, such as
    // BANCO 5.
    DBGrid1->setDataset(qryExtrato,
                        {gridColumn(QStringLiteral("PORTADOR"), QStringLiteral("PORTADOR"), 160),
                         gridColumn(QStringLiteral("TIPO"), QStringLiteral("Tp. Portador"), 95),
                         gridColumn(QStringLiteral("DtPorte"), QStringLiteral("DtPorte"), 80),
                         gridColumn(QStringLiteral("HrPorte"), QStringLiteral("HrPorte"), 65),
                         gridColumn(QStringLiteral("Historico"), QStringLiteral("Historico"), 420),
                         gridColumn(QStringLiteral("CodUsuario"), QStringLiteral("CodUsuario"), 75),
                         gridColumn(QStringLiteral("Usuario"), QStringLiteral("Usuario"), 90)});
}

void TfrmExtratoPortador::layOut()
{
    setClientSize(780, 440);
    LayOutHeaderButtons({btnImprimir, btnSair});
    using namespace layout;
    VBox{HBox{Form{{u"Cliente:", lblCliente},
                   {u"CPF....:", lblCpf, u"CNPJ..:", lblCnpj},
                   {u"Valor:", lblValor}},
              Form{{u"Pedido.....:", lblPedido},
                   {u"Nº Cheque:", lblNumCheque},
                   {u"Lançamento:", lblLancamento}},
              Stretch{}},
         DBGrid1}
        .attachTo(Panel2);
}

void TfrmExtratoPortador::connectHandlers()
{
    onClick(btnImprimir, &TfrmExtratoPortador::btnImprimirClick);
    onClick(btnSair, &TfrmExtratoPortador::btnSairClick);
    setKeyButtons({{Qt::Key_Escape, btnSair}});
}

void TfrmExtratoPortador::prepare(const TitleOfHolderQuery &title)
{
    // Kept for printing, which takes the title from here and not from the labels.
    m_title = title;
    lblCliente->setText(title.cliente);
    lblCpf->setText(title.cpf);
    lblCnpj->setText(title.cnpj);
    lblValor->setText(platform::FormatFloat(QStringLiteral("##,##0.00"), title.valor));
    // A title without an order number shows an empty field.
    lblPedido->setText(title.numped.isNull() ? QString() : title.numped.toString());
    lblNumCheque->setText(title.numcheque);
    lblLancamento->setText(QString::number(title.codrec));
    // Closed before the new codrec is bound, so that a second call does not keep the rows of the
    // title shown before. One bind serves the six selects, which all name :codrec.
    qryExtrato->Close();
    qryExtrato->bind(QStringLiteral("codrec"), title.codrec);
    qryExtrato->Open();
}

void TfrmExtratoPortador::btnImprimirClick()
{
    // printHolderHistory reads this while it builds the page header, so it is set first; 96 dashes
    // reach from column 1 to column 96, where the room of the last cells ends.
    SeparatorLine = QString(96, QLatin1Char('-'));
    platform::PrintJob job(platform::PrintProfile{.title = QStringLiteral("Extrato de Portador de Título")});
    // Prints the rows already loaded for the grid, without a new query. The call leaves the job
    // open, so it is closed right after.
    printHolderHistory(job, m_title, platform::QueryRows(*qryExtrato));
    job.close(this);
}

void TfrmExtratoPortador::btnSairClick()
{
    close();
}

TARVELO_REGISTER_WINDOW(TfrmExtratoPortador)
