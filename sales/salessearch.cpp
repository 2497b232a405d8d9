#include "sales/salessearch.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// The highlighted row in black bold on white, whatever the style's colours.
class HighlightedRow : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!(option->state & QStyle::State_Selected))
            return;
        option->font.setBold(true);
        option->palette.setColor(QPalette::Highlight, Qt::white);
        option->palette.setColor(QPalette::HighlightedText, Qt::black);
        option->backgroundBrush = QBrush(Qt::white);
    }
};

} // namespace

SalesSearch::SalesSearch(QWidget *owner, Setup setup)
    : SearchDialog(owner, [&] {
          setup.searchOnEnter = true;
          setup.escCloses = true;
          setup.exitCaption = QStringLiteral("Sair [ESC]");
          return setup;
      }())
{
    // The caption over the field, "[ENTER]" beside it.
    header()->removeWidget(promptLabel);
    header()->removeWidget(searchEdit);
    m_fieldColumn = new QVBoxLayout;
    m_fieldColumn->addWidget(promptLabel);
    auto *field = new QHBoxLayout;
    field->addWidget(searchEdit, 1);
    field->addWidget(new QLabel(QStringLiteral("[ENTER]"), Panel1));
    m_fieldColumn->addLayout(field);
    header()->insertLayout(0, m_fieldColumn, 1);
    DBGrid1->setItemDelegate(new HighlightedRow(DBGrid1));
}

QVBoxLayout *SalesSearch::body() const
{
    return static_cast<QVBoxLayout *>(Panel2->layout());
}
