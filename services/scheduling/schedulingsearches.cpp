/*
 * Builds the two search windows used when an appointment is entered, one for its customer and one
 * for its employee, both on top of SearchDialog. A local function fills a Setup with the control
 * names, SQL, grid columns and the field a pick is read from, and the constructor hands it to the
 * base and finishes with FormCreate(). The customer window adds a filter group, and its search()
 * exchanges the SQL to match the chosen filter before the base class runs it. The employee window
 * has no search step of its own.
 */
#include "services/scheduling/schedulingsearches.h"

#include "app/windownames.h"
#include "platform/data/query.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace {

// This and kByTradeName must select the same columns and use the same :texto parameter: search()
// swaps one for the other while the grid columns set up in customers() stay as they are. They
// differ only in the column compared and sorted by.
constexpr auto kByName = R"sql(
select codcli, cliente, fantasia, endereco, bairro, cidade, uf, cep, tel1, tel2, tel3, mae, pai
from cadcliente
where cliente like :texto
order by cliente
)sql";

constexpr auto kByTradeName = R"sql(
select codcli, cliente, fantasia, endereco, bairro, cidade, uf, cep, tel1, tel2, tel3, mae, pai
from cadcliente
where fantasia like :texto
order by fantasia
)sql";

// The typed text narrows nothing: every employee is listed.
constexpr auto kEmployees = R"sql(
select codfunc, nome, Apelido from cadfunc where :texto is not null order by codfunc
)sql";

SearchDialog::Setup customers()
{
    SearchDialog::Setup s;
    s.objectName = u"frmProcuraCleinteServico"_s;
    s.caption = u"Procura Cliente"_s;
    s.clientSize = QSize(900, 420);
    s.prompt = u"Escolha um dos filtros:"_s;
    s.editName = u"edtProcura"_s;
    s.exitName = u"btnSair"_s;
    s.exitCaption = u"Sair"_s;
    s.queryName = u"qryCliente"_s;
    // The window starts on the name query, in step with radio button 0, which the constructor
    // checks.
    s.sql = QString::fromLatin1(kByName);
    s.shownTable = QStringLiteral("cadcliente");
    s.shownKey = QStringLiteral("codcli");
    s.columns = {gridColumn(u"codcli"_s, u"Código"_s, 60), gridColumn(u"cliente"_s, u"Cliente"_s, 220),
                 gridColumn(u"fantasia"_s, u"Fantasia"_s, 150), gridColumn(u"endereco"_s, u"Endereço"_s, 200),
                 gridColumn(u"bairro"_s, u"Bairro"_s, 120), gridColumn(u"cidade"_s, u"Cidade"_s, 120),
                 gridColumn(u"uf"_s, u"UF"_s, 30), gridColumn(u"cep"_s, u"Cep"_s, 80),
                 gridColumn(u"tel1"_s, u"Telefone1"_s, 100), gridColumn(u"tel2"_s, u"Telefone2"_s, 100),
                 gridColumn(u"tel3"_s, u"Telefone3"_s, 100), gridColumn(u"mae"_s, u"Mãe"_s, 150),
                 gridColumn(u"pai"_s, u"Pai"_s, 150)};
    s.pickField = u"codcli"_s;
    return s;
}

SearchDialog::Setup employees()
{
    SearchDialog::Setup s;
    s.objectName = u"frmProcFuncAg"_s;
    s.caption = u"Localiza Funcionário"_s;
    s.clientSize = QSize(560, 400);
    s.prompt = u"Digite o nome do(a) funcionário(a) desejado(a):"_s;
    s.editName = u"edtFuncionario"_s;
    s.exitName = u"btnSair"_s;
    s.exitCaption = u"Sair"_s;
    s.queryName = u"qryFuncionario"_s;
    s.sql = QString::fromLatin1(kEmployees);
    s.shownTable = QStringLiteral("cadfunc");
    s.shownKey = QStringLiteral("codfunc");
    s.columns = {gridColumn(u"codfunc"_s, u"Código"_s, 60), gridColumn(u"nome"_s, u"Nome"_s, 260),
                 gridColumn(u"Apelido"_s, u"Apelido"_s, 140)};
    s.pickField = u"codfunc"_s;
    return s;
}

// Yellow while the edit has the focus, white after.
class FocusColour : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
            QPalette palette = widget->palette();
            palette.setColor(QPalette::Base, event->type() == QEvent::FocusIn ? QColor(Qt::yellow)
                                                                              : QColor(Qt::white));
            widget->setPalette(palette);
        }
        // Returning false passes the event on, so the edit still does its own focus handling; true
        // would swallow it.
        return false;
    }
};

} // namespace

TfrmProcuraCleinteServico::TfrmProcuraCleinteServico(QWidget *owner) : SearchDialog(owner, customers())
{
    rgFiltros = new QGroupBox(u"Filtros"_s, Panel1);
    rgFiltros->setObjectName(u"rgFiltros"_s);
    filtros = new QButtonGroup(rgFiltros);
    auto *row = new QHBoxLayout(rgFiltros);
    row->setContentsMargins(4, 0, 4, 0);
    const QStringList captions{u"Cliente"_s, u"Fantasia"_s};
    for (int i = 0; i < captions.size(); ++i) {
        auto *radio = new QRadioButton(captions.at(i), rgFiltros);
        radio->setObjectName(u"rgFiltros%1"_s.arg(i));
        // The loop index becomes the button's id: 0 for Cliente, 1 for Fantasia. search() compares
        // checkedId() with 1, so reordering the captions would switch the queries.
        filtros->addButton(radio, i);
        row->addWidget(radio);
    }
    filtros->button(0)->setChecked(true);
    header()->insertWidget(2, rgFiltros);
    searchEdit->installEventFilter(new FocusColour(this));
    // A change of filter searches again at once with the text already typed.
    connect(filtros, &QButtonGroup::idClicked, this, [this] { platform::guarded([this] { search(); }); });
    FormCreate();
}

void TfrmProcuraCleinteServico::search()
{
    // Without a filter group, as before the constructor has created it, the name query is used;
    // the same goes for any checked id other than 1.
    const char *sql = filtros && filtros->checkedId() == 1 ? kByTradeName : kByName;
    // The SQL is set again only when the filter has really changed, so typing on under the same
    // filter leaves the query's text untouched.
    if (query()->sql() != QString::fromLatin1(sql))
        query()->setSql(QString::fromLatin1(sql));
    SearchDialog::search();
}

TfrmProcFuncAg::TfrmProcFuncAg(QWidget *owner) : SearchDialog(owner, employees())
{
    FormCreate();
}

TARVELO_REGISTER_WINDOW(TfrmProcuraCleinteServico)
TARVELO_REGISTER_WINDOW(TfrmProcFuncAg)
