/*
 * Builds the period and the filter row of a payables list, looks up the name of the supplier
 * typed, and turns the checked filters into SQL conditions with bound values. A derived
 * constructor adds its own widgets after this one and ends with finishLayout, which ties the
 * search button to the derived btnPesquisarClick. Clicking either box runs that search at once,
 * while leaving the supplier code only refreshes the name beside it. The statement that takes the
 * text of filters must call the payables p, the alias both conditions use.
 */
#include "reports/finance/payableslist.h"

#include "platform/data/query.h"
#include "reports/sales/saleskit.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace platform;
using namespace Qt::StringLiterals;

namespace {
constexpr auto kFornec = R"sql(select codfornec, fornecedor from cadfornec where codfornec = :codfornec)sql";
constexpr auto kEmpresa = R"sql(select * from cadempresa order by codempresa)sql";
} // namespace

PayablesListWindow::PayablesListWindow(QWidget *owner, const QString &periodCaption, PeriodDefault period,
                                       const QString &supplierCaption)
    : ReportWindow(owner)
{
    qryFornec = dataset(u"qryFornec"_s);
    qryFornec->setShownRows(QStringLiteral("cadfornec"), QStringLiteral("codfornec"));
    qryEmpresa = dataset(u"qryEmpresa"_s, QString::fromUtf8(kEmpresa));
    qryEmpresa->setShownRows(QStringLiteral("cadempresa"), QStringLiteral("codempresa"));
    std::tie(edtDt1, edtDt2) = addPeriod(u"edtDt1"_s, u"edtDt2"_s, period, periodCaption);
    btnPesquisar = addButton(u"btnPesquisar"_s, u"Pesquisar"_s);

    auto *filters = new QHBoxLayout;
    CheckBox1 = new QCheckBox(supplierCaption, Panel2);
    CheckBox1->setObjectName(u"CheckBox1"_s);
    filters->addWidget(CheckBox1);
    Edit1 = new QLineEdit(u"0"_s, Panel2);
    Edit1->setObjectName(u"Edit1"_s);
    Edit1->setMaximumWidth(80);
    Edit1->setEnabled(false);
    filters->addWidget(Edit1);
    lblFornecedor = boldLabel(Panel2, "lblFornecedor", 200);
    filters->addWidget(lblFornecedor);
    filters->addSpacing(16);
    CheckBox2 = new QCheckBox(u"Filtrar por filial"_s, Panel2);
    CheckBox2->setObjectName(u"CheckBox2"_s);
    filters->addWidget(CheckBox2);
    auto *combo = new RefreshingCombo(Panel2);
    DBLookupComboBox2 = combo;
    DBLookupComboBox2->setObjectName(u"DBLookupComboBox2"_s);
    DBLookupComboBox2->setMinimumWidth(180);
    DBLookupComboBox2->setEnabled(false);
    filters->addWidget(DBLookupComboBox2);
    lblFilial = label("lblFilial");
    lblFilial->setMinimumWidth(120);
    filters->addWidget(lblFilial);
    filters->addStretch(1);
    bodyLayout()->insertLayout(0, filters);

    // setChecked does not emit clicked, so a box set from code neither enables its field nor
    // searches.
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { guarded([this] { CheckBox1Click(); }); });
    connect(CheckBox2, &QCheckBox::clicked, this, [this] { guarded([this] { CheckBox2Click(); }); });
    connect(Edit1, &QLineEdit::editingFinished, this, [this] { guarded([this] { Edit1Exit(); }); });
    // The label follows the index when code changes it too, not just when the user picks a
    // company.
    connect(DBLookupComboBox2, &QComboBox::currentIndexChanged, this,
            [this] { lblFilial->setText(DBLookupComboBox2->currentText()); });
    // Filled after the connection above, so that an index set by the fill reaches lblFilial as
    // well.
    loadCompanies();
}

void PayablesListWindow::finishLayout()
{
    btnSair = addButton(u"btnSair"_s, u"Sair"_s);
    headerLayout()->addStretch(1);
    // The virtual call waits for the click, when the derived object is complete; made during this
    // class's constructor it would reach a pure virtual method.
    onClick(btnPesquisar, [this] { btnPesquisarClick(); });
    onClick(btnSair, [this] { close(); });
    setKeyButtons({{Qt::Key_Escape, btnSair}});
}

void PayablesListWindow::loadCompanies()
{
    DBLookupComboBox2->fill(*qryEmpresa, u"codempresa"_s, u"fantasia"_s);
}

// Ticking and clearing both put the code back to 0 and drop the name, so a supplier typed earlier
// does not return with the box. The search that follows a tick therefore binds :fornec to 0 until
// a code is typed.
void PayablesListWindow::CheckBox1Click()
{
    Edit1->setEnabled(CheckBox1->isChecked());
    Edit1->setText(u"0"_s);
    qryFornec->Close();
    lblFornecedor->clear();
    btnPesquisarClick();
}

void PayablesListWindow::CheckBox2Click()
{
    DBLookupComboBox2->setEnabled(CheckBox2->isChecked());
    if (CheckBox2->isChecked())
        loadCompanies();
    btnPesquisarClick();
}

void PayablesListWindow::Edit1Exit()
{
    // An empty code is looked up as 0, and a code with no supplier leaves the name blank.
    if (Edit1->text().trimmed().isEmpty())
        Edit1->setText(u"0"_s);
    reopen(qryFornec, QString::fromUtf8(kFornec), {{u"codfornec"_s, Edit1->text().trimmed()}});
    lblFornecedor->setText(qryFornec->IsEmpty() ? QString() : qryFornec->FieldByName(u"fornecedor"_s).AsString());
}

QString PayablesListWindow::filters(QVariantMap &values) const
{
    QString sql = u" "_s;
    // The branch condition replaces the blank and the supplier's is appended, so the branch has to
    // come first: swapped, it would wipe the supplier's text and leave :fornec bound to nothing.
    // The values join those the caller already put in the map.
    if (CheckBox2->isChecked() && DBLookupComboBox2->currentIndex() >= 0) {
        sql = u" and p.CodFilial = :filial "_s;
        values.insert(u"filial"_s, DBLookupComboBox2->currentData());
    }
    if (CheckBox1->isChecked()) {
        sql += u"  and p.codfornec = :fornec "_s;
        values.insert(u"fornec"_s, Edit1->text().trimmed());
    }
    return sql;
}

QString PayablesListWindow::branchName() const
{
    // The same test as in filters: a checked box with no company chosen filters nothing and reads
    // TODAS.
    return CheckBox2->isChecked() && DBLookupComboBox2->currentIndex() >= 0 ? DBLookupComboBox2->currentText()
                                                                             : u"TODAS"_s;
}
