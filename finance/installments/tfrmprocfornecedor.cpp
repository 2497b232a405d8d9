/*
 * Searches suppliers by CNPJ, legal name or trade name, with one text field whose meaning follows
 * the chosen radio button. The constructor opens the full list, then selects the trade name filter
 * and prepares the field for it. From there filterChosen resets the field whenever a button is
 * clicked, and search swaps in the SQL that matches the checked button. Both read the choice from
 * m_filters, so the button group must exist before either runs.
 */
#include "finance/installments/tfrmprocfornecedor.h"

#include "app/windownames.h"
#include "finance/payroll/searchsetups.h"
#include "platform/application.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

constexpr auto kAll = R"(
select *
from cadfornec
order by fornecedor)";
constexpr auto kByCnpj = R"(
select *
from cadfornec
where cgc like :texto)";
constexpr auto kByName = R"(
select *
from cadfornec
where fornecedor like :texto)";
constexpr auto kByTradeName = R"(
select *
from cadfornec
where fantasia like :texto)";

enum Filter { Cnpj, RazaoSocial, Fantasia };

SearchDialog::Setup setup()
{
    SearchDialog::Setup s = finance::searchSetup(
        "frmProcFornecedor", QStringLiteral("Procura Fornecedor"),
        QStringLiteral("Selecione um dos filtros ao lado para executar a pesquisa:"), "edtFornec",
        "qryFornecedor", kAll,
        {gridColumn(QStringLiteral("cgc"), QStringLiteral("CNPJ"), 140),
         gridColumn(QStringLiteral("codfornec"), QStringLiteral("Código"), 60),
         gridColumn(QStringLiteral("fornecedor"), QStringLiteral("Razão Social"), 280),
         gridColumn(QStringLiteral("fantasia"), QStringLiteral("Nome Fantasia"), 200)},
        "codfornec");
    s.clientSize = QSize(780, 420);
    // The constructor opens the first list itself: search() reads m_filters, which is still null
    // while the base class is being constructed.
    s.searchAtCreation = false;
    s.shownTable = QStringLiteral("cadfornec");
    s.shownKey = QStringLiteral("codfornec");
    return s;
}

} // namespace

TfrmProcFornecedor::TfrmProcFornecedor(QWidget *owner) : SearchDialog(owner, setup())
{
    // The base dialog's own field under a second name, not another widget. It stays disabled until
    // filterChosen enables it.
    edtFornec = searchEdit;
    edtFornec->setEnabled(false);
    m_filters = new QButtonGroup(this);
    auto *filters = new QWidget(Panel1);
    auto *row = new QHBoxLayout(filters);
    row->setContentsMargins(0, 0, 0, 0);
    const auto radio = [&](const char *name, const QString &caption, Filter id) {
        auto *r = new QRadioButton(caption, filters);
        r->setObjectName(QString::fromLatin1(name));
        m_filters->addButton(r, id);
        row->addWidget(r);
        return r;
    };
    rbCnpj = radio("rbCnpj", QStringLiteral("CNPJ"), Cnpj);
    rbRazaoSocial = radio("rbRazaoSocial", QStringLiteral("Razão Social"), RazaoSocial);
    rbFantasia = radio("rbFantasia", QStringLiteral("Nome Fantasia"), Fantasia);
    header()->insertWidget(0, filters);
    connect(m_filters, &QButtonGroup::idClicked, this,
            [this] { platform::guarded([this] { filterChosen(); }); });

    query()->Open();
    // setChecked does not emit idClicked, which only a user's click does, so filterChosen has to
    // be called by hand.
    rbFantasia->setChecked(true);
    filterChosen();
}

void TfrmProcFornecedor::filterChosen()
{
    const int filter = m_filters->checkedId();
    // The field's text is the search: no search while its mask changes.
    const QSignalBlocker quiet(edtFornec);
    edtFornec->clear();
    edtFornec->setInputMask(filter == Cnpj ? QStringLiteral("00.000.000/0000-00;_") : QString());
    promptLabel->setText(filter == Cnpj          ? QStringLiteral("Digite um CNPJ para a pesquisa")
                         : filter == RazaoSocial ? QStringLiteral("Digite uma RAZÃO SOCIAL para a pesquisa")
                                                 : QStringLiteral("Digite um NOME FANTASIA para a pesquisa"));
    edtFornec->setEnabled(true);
    edtFornec->setFocus();
}

void TfrmProcFornecedor::search()
{
    const int filter = m_filters->checkedId();
    // A CNPJ typed in part is matched up to its first blank position.
    QString text = filter == Cnpj ? edtFornec->displayText() : edtFornec->text();
    // displayText keeps the mask's blanks as underscores, which text() would drop. Typing 12345
    // shows "12.345.___/____-__", and the cut leaves "12.345." as the beginning to match. A full
    // CNPJ has no blank and is used whole.
    if (filter == Cnpj) {
        const qsizetype blank = text.indexOf(u'_');
        if (blank >= 0)
            text.truncate(blank);
    }
    const char *sql = filter == Cnpj ? kByCnpj : filter == RazaoSocial ? kByName : kByTradeName;
    query()->Close();
    query()->setSql(QString::fromLatin1(sql));
    query()->bind(QStringLiteral("texto"), platform::likePrefix(text));
    query()->Open();
}

TARVELO_REGISTER_WINDOW(TfrmProcFornecedor)
