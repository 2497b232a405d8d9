/*
 * Lists nomenclature codes by the beginning of their names and narrows the list as the user types.
 * Each change of Edit1 closes qryLista, binds the new prefix and opens it again, and DBGrid1 shows
 * the result. The constructor makes the first call itself, after the dataset and the grid are
 * joined.
 */
#include "app/tools/tfrmnomenclatura.h"

#include "app/charcase.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"
#include "app/windownames.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Several rows may share a code: one line per code.
constexpr auto kCodes = R"(
select min(codmercosul) as codmercosul, CodNCM, min(NomeNCM) as NomeNCM
from u_cadmercosul
where NomeNCM like :texto
group by CodNCM
order by NomeNCM)";


} // namespace

TfrmNomenclatura::TfrmNomenclatura(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmNomenclatura"));
    setWindowTitle(QStringLiteral("Relação de Nomenclatura do Mercosul"));

    // The text filter applies before the grouping: a code with matching rows "B" and "A" gives one
    // line named "A", and names that do not match take no part.
    qryLista = dataset("qryLista", QString::fromLatin1(kCodes));
    qryLista->setShowsNoRows(QStringLiteral("totais por grupo"));
    auto *prompt = new QLabel(QStringLiteral("Digite o nome da Nomenclatura desejada:"), Panel1);
    Edit1 = new QLineEdit(Panel1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    setCharCase(Edit1, CharCase::Upper);
    SpeedButton1 = new QPushButton(QStringLiteral("Sair"), Panel1);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setIcon(Imagens(6));
    DBGrid1 = new platform::DBGrid(Panel2);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataset(qryLista,
                        {{QStringLiteral("CodNCM"), QStringLiteral("Código"), 100},
                         {QStringLiteral("NomeNCM"), QStringLiteral("Nomenclatura"), 540}});

    setClientSize(700, 460);
    auto *header = new QHBoxLayout(Panel1);
    header->setContentsMargins(4, 2, 4, 2);
    header->addWidget(prompt);
    header->addWidget(Edit1, 1);
    header->addWidget(SpeedButton1);
    auto *body = new QVBoxLayout(Panel2);
    body->setContentsMargins(2, 2, 2, 2);
    body->addWidget(DBGrid1);

    connect(Edit1, &QLineEdit::textChanged, this,
            [this] { platform::guarded([this] { Edit1Change(); }); });
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    // No change signal has fired yet, so the first list is asked for here, with the field still
    // empty.
    platform::guarded([this] { Edit1Change(); });
}

// The order matters: the parameter has to be bound before Open for the new text to count.
void TfrmNomenclatura::Edit1Change()
{
    qryLista->Close();
    qryLista->bind(QStringLiteral("texto"), platform::likePrefix(Edit1->text()));
    qryLista->Open();
}

void TfrmNomenclatura::SpeedButton1Click()
{
    close();
}

void TfrmNomenclatura::FormKeyDown(QKeyEvent *event)
{
    TfrmModelo::FormKeyDown(event);
    // Down leaves the search field for the grid. The focus test leaves the key alone elsewhere, so
    // inside the grid it still moves between rows.
    if (event->key() == Qt::Key_Down && QApplication::focusWidget() == Edit1) {
        event->accept();
        DBGrid1->setFocus();
    }
}

TARVELO_REGISTER_WINDOW(TfrmNomenclatura)
