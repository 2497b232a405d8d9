/*
 * Lists the saved incoming invoices with their suppliers and hands the chosen one, by its
 * numtransent, to the window that completes the entry note. The list is read when the window is
 * built, so a row on screen can be older than the database. Double click and Enter end in the same
 * handler, which compares the listed row with the stored one before going on. When they differ,
 * the list is read again and the clerk has to choose once more.
 */
#include "fiscal/invoices/tfrmretornonotanegociar.h"

#include "app/formlayout.h"
#include "app/handoffs.h"
#include "app/windownames.h"
#include "platform/application.h"
#include "platform/connection.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"
#include "platform/data/rowasread.h"
#include "platform/data/statement.h"
#include "platform/dialogs.h"
#include "platform/windowregistry.h"

#include <QKeyEvent>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// Each saved incoming invoice once, with its supplier: one still being typed
// has no note to print.
constexpr auto kNotas = R"(
select n.numtransent, n.numnota, n.dtemissao, n.vltotalnf, n.vlitens, n.codfornec, f.fornecedor, f.cgc,
       f.cpf, f.ie, f.endereco, f.bairro, f.cidade, f.uf, f.cep
from nfentradas n
join cadfornec f on f.codfornec = n.codfornec
where n.QtItens is not null
order by n.numnota desc, n.numtransent desc)";

const QString kMoney = u"##,##0.00"_s;

} // namespace

TfrmRetornoNotaNegociar::TfrmRetornoNotaNegociar(QWidget *owner) : TfrmModelo(owner)
{
    setWindowTitle(u"Retorno de Nota a Negociar"_s);
    // The supplier comes in by an inner join: an invoice whose codfornec has no row in cadfornec
    // is not listed.
    qryNotas = dataset(u"qryNotas"_s, QString::fromLatin1(kNotas));
    // Table, key and alias have to agree with kNotas; the comparison in DBGrid1DblClick() names
    // the same three.
    qryNotas->setShownRows(QStringLiteral("nfentradas"), QStringLiteral("numtransent"),
                           QStringLiteral("n"));
    btnSair = HeaderButton("btnSair", u"Sair"_s, 6);
    DBGrid1 = new platform::DBGrid(this);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setDataset(qryNotas, {gridColumn(u"dtemissao"_s, u"Emissão"_s, 80),
                                   gridColumn(u"numnota"_s, u"Nota"_s, 70),
                                   gridColumn(u"numtransent"_s, u"Transação"_s, 70),
                                   gridColumn(u"fornecedor"_s, u"Fornecedor"_s, 240),
                                   gridColumn(u"cgc"_s, u"CNPJ"_s, 130),
                                   gridColumn(u"vltotalnf"_s, u"Total"_s, 90, kMoney),
                                   gridColumn(u"vlitens"_s, u"Vl. Itens"_s, 90, kMoney),
                                   gridColumn(u"endereco"_s, u"Endereço"_s, 200),
                                   gridColumn(u"bairro"_s, u"Bairro"_s, 120),
                                   gridColumn(u"cidade"_s, u"Cidade"_s, 120),
                                   gridColumn(u"uf"_s, u"UF"_s, 30),
                                   gridColumn(u"cep"_s, u"CEP"_s, 80),
                                   gridColumn(u"cpf"_s, u"CPF"_s, 110),
                                   gridColumn(u"ie"_s, u"I.E."_s, 110)});
    setClientSize(900, 480);
    LayOutHeaderButtons({btnSair});
    layout::VBox{DBGrid1}.attachTo(Panel2);
    onClick(btnSair, &TfrmRetornoNotaNegociar::btnSairClick);
    // The index the signal carries is dropped: the handler works on the dataset's current record,
    // which is why Enter can call it too.
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this,
            [this] { platform::guarded([this] { DBGrid1DblClick(); }); });
    qryNotas->Open();
}

void TfrmRetornoNotaNegociar::DBGrid1DblClick()
{
    // On an empty list there is no current row to take numtransent from, so the key or the click
    // does nothing.
    if (!qryNotas->Active() || qryNotas->IsEmpty())
        return;
    // The note is opened, and its carrier filled in, as the list shows it:
    // changed at another workstation meanwhile, the list shows it again and
    // the clerk is told what changed before anything is written.
    const QVariant numtransent = qryNotas->FieldByName(u"numtransent"_s).value();
    platform::sql::RowAsRead listed =
        platform::sql::RowAsRead::of(*qryNotas, u"nfentradas"_s, u"numtransent"_s, u"n"_s);
    listed.figure(u"vltotalnf"_s, u"O valor da nota"_s).figure(u"vlitens"_s, u"O valor dos itens da nota"_s);
    QVariantMap now;
    const QString changed = platform::sql::whatChangedNow(listed, now);
    if (!changed.isEmpty()) {
        // The key was taken before this reading, so the cursor can be put back on the same
        // invoice. The method then returns without opening it: the clerk sees the new values
        // first.
        qryNotas->Reopen();
        qryNotas->Locate(u"numtransent"_s, numtransent);
        platform::Warn(this, changed + u" A lista já mostra a nota como está agora."_s, platform::titles::Atencao);
        return;
    }
    platform::OpenWindowWith(windows::TfrmEmissaoNotaNegociar, this, EntryNote{numtransent});
}

bool TfrmRetornoNotaNegociar::previewKey(QWidget *receiver, QKeyEvent *event)
{
    // Key_Return is the main key and Key_Enter the keypad's; both count, but only while the grid
    // has the key. Everything else goes on to the base window.
    if (receiver == DBGrid1 && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        platform::guarded([this] { DBGrid1DblClick(); });
        return true;
    }
    return TfrmModelo::previewKey(receiver, event);
}

void TfrmRetornoNotaNegociar::btnSairClick()
{
    close();
}

TARVELO_REGISTER_WINDOW(TfrmRetornoNotaNegociar)
