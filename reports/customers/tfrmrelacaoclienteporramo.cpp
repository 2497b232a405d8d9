/*
 * Lists customers with their activity branch, narrowed by the beginning of the name and, when the
 * box is ticked, by one branch, and prints that list. There is no search button: typing in the
 * name or picking a branch runs Pesquisar, which rebuilds the query from the controls. The branch
 * combo is refilled from the database each time it is about to open, keeping the branch that was
 * chosen. Printing takes the rows already in the list.
 */
#include "reports/customers/tfrmrelacaoclienteporramo.h"

#include "app/charcase.h"
#include "app/windownames.h"
#include "platform/data/query.h"
#include "reports/customers/customerlistprints.h"
#include "reports/sales/saleskit.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace platform;
using namespace Qt::StringLiterals;

namespace {

// The code follows the name in the ordering, so that branches with the same name keep a fixed
// order between refills.
constexpr auto kBranches = R"sql(
select CodRamo, Ramo
from cadramosativ
order by Ramo, CodRamo
)sql";

// Customers whose branch is not registered are left out by the join.
// %1: the branch condition, or nothing.
constexpr auto kCustomers = R"sql(
select r.Ramo, c.codcli, c.cliente, c.fantasia, c.endereco, c.numero, c.bairro, c.cidade, c.uf, c.cep,
       c.tel1, c.tel2, c.tel3
from cadcliente c
join cadramosativ r on r.CodRamo = c.CodRamo
where c.cliente like :nome %1
order by r.Ramo, r.CodRamo, c.cliente, c.codcli
)sql";

} // namespace

TfrmRelacaoClientePorRamo::TfrmRelacaoClientePorRamo(QWidget *owner) : ReportWindow(owner)
{
    setWindowTitle(u"Relação de Clientes por Ramo de Atividade"_s);
    qryRamo = dataset(u"qryRamo"_s, QString::fromUtf8(kBranches));
    qryRamo->setShownRows(QStringLiteral("cadramosativ"), QStringLiteral("CodRamo"));
    qryCliente = dataset(u"qryCliente"_s);
    qryCliente->setShownRows(QStringLiteral("cadcliente"), QStringLiteral("codcli"),
                             QStringLiteral("c"));

    auto *name = new QVBoxLayout;
    name->addWidget(new QLabel(u"Digite o Nome do Cliente:"_s, Panel1));
    edtNome = new QLineEdit(Panel1);
    edtNome->setObjectName(u"edtNome"_s);
    edtNome->setMinimumWidth(300);
    setCharCase(edtNome, CharCase::Upper);
    name->addWidget(edtNome);
    headerLayout()->addLayout(name);
    auto *branch = new QVBoxLayout;
    branch->addWidget(new QLabel(u"Selecione o Ramo de Atividade:"_s, Panel1));
    auto *pick = new QHBoxLayout;
    cbRamo = new RefreshingCombo(Panel1);
    cbRamo->setObjectName(u"cbRamo"_s);
    cbRamo->setMinimumWidth(220);
    // Rereads the branches just before the list drops down, so one registered while the window is
    // open can be picked.
    cbRamo->beforePopup = [this] { loadBranches(); };
    pick->addWidget(cbRamo);
    chkRamo = new QCheckBox(u"Filtrar por Ramo"_s, Panel1);
    chkRamo->setObjectName(u"chkRamo"_s);
    pick->addWidget(chkRamo);
    branch->addLayout(pick);
    headerLayout()->addLayout(branch);
    btnImprimir = addButton(u"btnImprimir"_s, u"Imprimir"_s);
    btnSair = addButton(u"btnSair"_s, u"Sair"_s);
    headerLayout()->addStretch(1);

    DBGrid1 = addGrid(u"DBGrid1"_s, qryCliente,
                      {gridColumn(u"Ramo"_s, u"Ramo"_s, 140), gridColumn(u"codcli"_s, u"Código"_s, 60),
                       gridColumn(u"cliente"_s, u"Cliente"_s, 240), gridColumn(u"fantasia"_s, u"Fantasia"_s, 160),
                       gridColumn(u"endereco"_s, u"Endereço"_s, 200), gridColumn(u"numero"_s, u"Nº"_s, 50),
                       gridColumn(u"bairro"_s, u"Bairro"_s, 140), gridColumn(u"cidade"_s, u"Cidade"_s, 140),
                       gridColumn(u"uf"_s, u"UF"_s, 30), gridColumn(u"cep"_s, u"CEP"_s, 80),
                       gridColumn(u"tel1"_s, u"Tel1"_s, 100), gridColumn(u"tel2"_s, u"Tel2"_s, 100),
                       gridColumn(u"tel3"_s, u"Tel3"_s, 100)});
    setClientSize(1000, 600);

    onClick(btnImprimir, [this] { btnImprimirClick(); });
    onClick(btnSair, [this] { close(); });
    // Runs on each change of the text, so every keystroke is a new query.
    connect(edtNome, &QLineEdit::textChanged, this, [this] { guarded([this] { Pesquisar(); }); });
    // The signal activated comes from the user's choice, not from setCurrentIndex, so refilling
    // the combo in loadBranches does not start a search.
    connect(cbRamo, &QComboBox::activated, this, [this] { guarded([this] { Pesquisar(); }); });
    setKeyButtons({{Qt::Key_Escape, btnSair}});
    // The branches are loaded first so that the combo already has a selection when the first
    // search runs.
    loadBranches();
    Pesquisar();
}

void TfrmRelacaoClientePorRamo::loadBranches()
{
    // Taken before the combo is cleared, which would lose it. The code is kept rather than the
    // position, because the rows may have moved.
    const QVariant chosen = cbRamo->currentData();
    qryRamo->Close();
    qryRamo->Open();
    cbRamo->clear();
    for (qryRamo->First(); !qryRamo->Eof(); qryRamo->Next())
        cbRamo->addItem(qryRamo->FieldByName(u"Ramo"_s).AsString(), qryRamo->FieldByName(u"CodRamo"_s).value());
    // With codes 3, 7, 9 and 7 chosen, a refill giving 7, 9 finds 7 at position 0 and selects it
    // again. If 7 is gone, findData gives -1 and the first branch is taken; with no branches at
    // all the index stays -1.
    const int again = chosen.isValid() ? cbRamo->findData(chosen) : -1;
    cbRamo->setCurrentIndex(again >= 0 ? again : (cbRamo->count() > 0 ? 0 : -1));
}

void TfrmRelacaoClientePorRamo::Pesquisar()
{
    // The name is bound as a pattern, not written into the SQL. A customer whose name is null
    // matches no pattern and is not listed.
    QVariantMap values{{u"nome"_s, likePrefix(edtNome->text())}};
    QString branch;
    if (chkRamo->isChecked()) {
        branch = u"and c.CodRamo = :codramo"_s;
        // Bound only together with the condition that uses it, so the values match the
        // placeholders in the text.
        values.insert(u"codramo"_s, cbRamo->currentData());
    }
    reopen(qryCliente, QString::fromUtf8(kCustomers).arg(branch), values);
}

void TfrmRelacaoClientePorRamo::btnImprimirClick()
{
    PrintJob job(MatrixPrintProfile(u"Relação de Cliente por Ramo de Atividade"_s));
    printBranchCustomers(job, QueryRows(*qryCliente), chkRamo->isChecked() ? cbRamo->currentText() : u"TODOS"_s);
    job.close(this);
}

TARVELO_REGISTER_WINDOW(TfrmRelacaoClientePorRamo)
