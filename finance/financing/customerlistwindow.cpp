/*
 * Builds a customer list window from a Setup and runs its query again on each change of the typed
 * text. The edit's signal leads to Edit1Change, which rebinds :texto and reopens the list behind
 * the grid.
 */
#include "finance/financing/customerlistwindow.h"

#include "app/charcase.h"
#include "platform/data/query.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CustomerListWindow::CustomerListWindow(QWidget *owner, const Setup &setup) : TfrmModelo(owner)
{
    setObjectName(QString::fromLatin1(setup.objectName));
    setWindowTitle(setup.caption);
    m_list = dataset(QString::fromLatin1(setup.queryName), setup.sql);
    btnSair = HeaderButton("btnSair", QStringLiteral("Sair"), 6);
    Edit1 = new QLineEdit(Panel1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    setCharCase(Edit1, CharCase::Upper);
    DBGrid1 = new platform::DBGrid(Panel2);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataset(m_list, setup.columns);

    setClientSize(setup.clientSize.width(), setup.clientSize.height());
    auto *header = new QHBoxLayout(Panel1);
    header->setContentsMargins(4, 2, 4, 2);
    header->addWidget(new QLabel(QStringLiteral("Digite o nome do cliente desejado:"), Panel1));
    header->addWidget(Edit1, 1);
    header->addWidget(btnSair);
    m_body = new QVBoxLayout(Panel2);
    m_body->setContentsMargins(2, 2, 2, 2);
    m_body->addWidget(DBGrid1);

    onClick(btnSair, [this] { close(); });
    connect(Edit1, &QLineEdit::textChanged, this,
            [this] { platform::guarded([this] { Edit1Change(); }); });
    setKeyButtons({{Qt::Key_Escape, btnSair}});
    // Clearing an edit that is already empty emits no textChanged, so the direct call below is
    // what fills the list for the first time.
    Edit1->clear();
    Edit1Change();
}

void CustomerListWindow::Edit1Change()
{
    // The parameter changes between Close and Open, so the rows shown come from a run with the new
    // pattern; the statement has to name :texto.
    m_list->Close();
    m_list->bind(QStringLiteral("texto"), platform::likePrefix(Edit1->text()));
    m_list->Open();
}
