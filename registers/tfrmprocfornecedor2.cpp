/*
 * Searches cadfornec by legal name, trade name or CNPJ and offers codfornec as the pick. Radio
 * buttons numbered 0 to 2 choose among three SQL texts; search() puts the chosen one into the
 * query and leaves the rest to SearchDialog. The three texts share the parameter :texto, the
 * columns and the order, so the same binding and grid serve them all.
 */
#include "registers/tfrmprocfornecedor2.h"

#include "platform/application.h"
#include "platform/data/query.h"
#include "app/windownames.h"
#include "app/registerwindow.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>

namespace {

constexpr auto kByName = R"(
select *
from cadfornec
where fornecedor like :texto
order by fornecedor)";
// A supplier whose fantasia is null is not found by this text whatever is typed, because "like" on
// a null is never true. The order stays that of the legal name.
constexpr auto kByTradeName = R"(
select *
from cadfornec
where fantasia like :texto
order by fornecedor)";
constexpr auto kByCnpj = R"(
select *
from cadfornec
where cgc like :texto
order by fornecedor)";

SearchDialog::Setup setup()
{
    SearchDialog::Setup s;
    s.objectName = QStringLiteral("frmProcFornecedor2");
    s.caption = QStringLiteral("Procura Fornecedor");
    s.clientSize = QSize(680, 420);
    s.prompt = QStringLiteral("Digite o nome do fornecedor desejado:");
    s.editName = QStringLiteral("edtFornec");
    s.exitName = QStringLiteral("btnSair");
    s.exitCaption = QStringLiteral("Sair");
    s.queryName = QStringLiteral("qryFornec");
    s.sql = QString::fromLatin1(kByName);
    s.shownTable = QStringLiteral("cadfornec");
    s.shownKey = QStringLiteral("codfornec");
    s.columns = {gridColumn(QStringLiteral("codfornec"), QStringLiteral("Código"), 60),
                 gridColumn(QStringLiteral("fornecedor"), QStringLiteral("Fornecedor"), 260),
                 gridColumn(QStringLiteral("fantasia"), QStringLiteral("Fantasia"), 180),
                 gridColumn(QStringLiteral("cgc"), QStringLiteral("CNPJ"), 130)};
    s.pickField = QStringLiteral("codfornec");
    return s;
}

} // namespace

TfrmProcFornecedor2::TfrmProcFornecedor2(QWidget *owner) : SearchDialog(owner, setup())
{
    rgFiltros = new QGroupBox(QStringLiteral("Filtros"), Panel1);
    rgFiltros->setObjectName(QStringLiteral("rgFiltros"));
    filtros = new QButtonGroup(rgFiltros);
    auto *row = new QHBoxLayout(rgFiltros);
    row->setContentsMargins(4, 0, 4, 0);
    const QStringList captions{QStringLiteral("Razão Social"), QStringLiteral("Fantasia"),
                               QStringLiteral("CNPJ")};
    // The position in captions becomes the button's id, which search() tests: 0 legal name, 1
    // trade name, 2 CNPJ. Reordering the captions means changing those tests too.
    for (int i = 0; i < captions.size(); ++i) {
        auto *radio = new QRadioButton(captions.at(i), rgFiltros);
        radio->setObjectName(QStringLiteral("rgFiltros%1").arg(i));
        filtros->addButton(radio, i);
        row->addWidget(radio);
    }
    filtros->button(0)->setChecked(true);
    header()->insertWidget(2, rgFiltros);
    // A click repeats the search at once with the text already typed. The signal comes from clicks
    // only, so the setChecked above starts no search.
    connect(filtros, &QButtonGroup::idClicked, this,
            [this] { platform::guarded([this] { search(); }); });
    FormCreate();
}

void TfrmProcFornecedor2::search()
{
    // The legal name is the fallback: it serves for id 0, for no button checked (id -1) and for a
    // call made before the button group exists.
    const char *sql = kByName;
    if (filtros && filtros->checkedId() == 1)
        sql = kByTradeName;
    else if (filtros && filtros->checkedId() == 2)
        sql = kByCnpj;
    // The text is replaced only when the filter has changed, and before the base search, which
    // would otherwise run with the previous filter's condition.
    if (query()->sql() != QString::fromLatin1(sql))
        query()->setSql(QString::fromLatin1(sql));
    SearchDialog::search();
}

TARVELO_REGISTER_WINDOW(TfrmProcFornecedor2)
