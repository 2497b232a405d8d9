/*
 * Turns nested descriptions of a screen into Qt widgets and layouts. A container calls build() on
 * its items, top down, and gets back a Built whose filled member, widget, layout or neither,
 * decides how it is placed. attachTo() starts that descent at an existing widget and installs the
 * finished layout there, which is also when controls created elsewhere become that widget's
 * children. On the way, controls receive their minimum sizes and captions are tied to the fields
 * that follow them.
 */
#include "app/formlayout.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTabWidget>

namespace layout {

void keepSizeHint(QWidget *widget)
{
    // Lists, grids and pages take what room there is; the small controls
    // must never lose part of their text.
    const bool control = qobject_cast<QLineEdit *>(widget) || qobject_cast<QComboBox *>(widget) ||
                         qobject_cast<QAbstractButton *>(widget) ||
                         qobject_cast<QLabel *>(widget) ||
                         qobject_cast<QAbstractSpinBox *>(widget);
    if (!control)
        return;
    // The hint is read once, at build time, so a longer text set later does not raise the minimum.
    // An earlier, larger minimum survives and the maximum caps the hint: a hint of 120 by 22 under
    // a maximum width of 60 gives 60 by 22.
    const QSize hint = widget->sizeHint();
    widget->setMinimumSize(widget->minimumSize().expandedTo(
        QSize(std::min(hint.width(), widget->maximumWidth()),
              std::min(hint.height(), widget->maximumHeight()))));
}

// Holds a bare pointer, so the widget must still exist when build() runs; building again yields
// the same widget, not a copy.
Item::Item(QWidget *widget)
    : m_build([widget](QWidget *) {
          keepSizeHint(widget);
          return Built{widget};
      })
{
}

Item::Item(const Caption &caption)
    : m_build([label = caption.label](QWidget *) {
          label->setSizePolicy(QSizePolicy::Fixed, label->sizePolicy().verticalPolicy());
          keepSizeHint(label);
          return Built{label};
      }),
      m_caption(true)
{
}

// Unlike the other constructors, this one makes a new label at each build, owned by the parent it
// is built into.
Item::Item(const QString &caption)
    : m_build([caption](QWidget *parent) {
          auto *label = new QLabel(caption, parent);
          label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
          keepSizeHint(label);
          return Built{label};
      }),
      m_caption(true)
{
}

namespace {

void add(QBoxLayout *box, const Built &built)
{
    // A Built with neither widget nor layout counts as a stretch, which is how Stretch passes
    // through here.
    if (built.widget)
        box->addWidget(built.widget, built.stretch);
    else if (built.layout)
        box->addLayout(built.layout, built.stretch);
    else
        box->addStretch(built.stretch);
}

// A built part as a widget, for the containers that take widgets only.
QWidget *asWidget(const Built &built, QWidget *parent)
{
    if (built.widget)
        return built.widget;
    auto *holder = new QWidget(parent);
    if (built.layout) {
        // The holder is a widget of its own, so the margins its boxes set to zero are put back
        // here.
        built.layout->setContentsMargins(4, 4, 4, 4);
        holder->setLayout(built.layout);
    }
    return holder;
}

// The first control a built part shows.
QWidget *firstWidget(const Built &built)
{
    if (built.widget)
        return built.widget;
    if (!built.layout)
        return nullptr;
    // Depth first, in the order the items were added; spacers are neither widget nor layout and
    // are passed over.
    for (int i = 0; i < built.layout->count(); ++i) {
        QLayoutItem *item = built.layout->itemAt(i);
        if (item->widget())
            return item->widget();
        if (item->layout()) {
            if (QWidget *w = firstWidget(Built{nullptr, item->layout()}))
                return w;
        }
    }
    return nullptr;
}

// A caption names the field after it: its buddy, so that a caption left
// shown beside a hidden field can be found.
void pair(const Item &caption, const Built &captionBuilt, const Built &field)
{
    // A buddy set earlier stays. HBox{edtCodDepto, lblDepartamento} after a caption gives
    // edtCodDepto as buddy, but a part that starts with a label gives none.
    auto *label = qobject_cast<QLabel *>(captionBuilt.widget);
    if (!caption.isCaption() || !label || label->buddy())
        return;
    if (QWidget *w = firstWidget(field); w && !qobject_cast<QLabel *>(w))
        label->setBuddy(w);
}

} // namespace

Form::Form(std::initializer_list<std::initializer_list<Item>> rows)
{
    for (const auto &row : rows)
        m_rows.append(QList<Item>(row));
}

Built Form::build(QWidget *parent) const
{
    auto *grid = new QGridLayout;
    int columns = 1;
    // The widest row must be known before anything is placed, because the span of each row's last
    // cell depends on it.
    for (const QList<Item> &row : m_rows)
        columns = std::max(columns, int(row.size()));
    QList<bool> captionOnly(columns, true);
    for (int r = 0; r < m_rows.size(); ++r) {
        const QList<Item> &row = m_rows[r];
        Built before;
        for (int c = 0; c < row.size(); ++c) {
            const Built built = row[c].build(parent);
            if (c > 0)
                pair(row[c - 1], before, built);
            before = built;
            // In a grid of 4 columns, a row of 2 cells puts its last one at column 1 with a span
            // of 3.
            const int span = c == row.size() - 1 ? columns - c : 1;
            // Only the column a cell starts in counts, not those it spans. One group starting in
            // column 0 is enough to make that column stretch, even with captions above it.
            if (!row[c].isCaption())
                captionOnly[c] = false;
            const Qt::Alignment align = row[c].isCaption() ? Qt::AlignLeft | Qt::AlignVCenter
                                                           : Qt::Alignment();
            // A Stretch matches neither branch and leaves its cell empty.
            if (built.widget)
                grid->addWidget(built.widget, r, c, 1, span, align);
            else if (built.layout)
                grid->addLayout(built.layout, r, c, 1, span);
        }
    }
    // Fields share the room left over; captions keep their width.
    for (int c = 0; c < columns; ++c)
        grid->setColumnStretch(c, captionOnly[c] ? 0 : 1);
    return {nullptr, grid};
}

QGridLayout *Form::attachTo(QWidget *widget) const
{
    // The cast holds because Form::build() returns the grid it has just created.
    auto *grid = static_cast<QGridLayout *>(build(widget).layout);
    if (auto *box = qobject_cast<QBoxLayout *>(widget->layout())) {
        box->addLayout(grid);
    } else {
        // Without a box layout to join, the widget must have no layout yet, as Qt accepts one per
        // widget. The stretch below the grid keeps the rows at the top.
        auto *column = new QVBoxLayout(widget);
        column->addLayout(grid);
        column->addStretch(1);
    }
    return grid;
}

namespace {

Built boxOf(QBoxLayout *box, const QList<Item> &items, QWidget *parent)
{
    // No margins, so that a nested box lines up with the cells around it; attachBox() sets them
    // again for an outermost one.
    box->setContentsMargins(0, 0, 0, 0);
    Built before;
    for (int i = 0; i < items.size(); ++i) {
        const Built built = items[i].build(parent);
        if (i > 0)
            pair(items[i - 1], before, built);
        before = built;
        add(box, built);
    }
    return {nullptr, box};
}

} // namespace

Built HBox::build(QWidget *parent) const
{
    return boxOf(new QHBoxLayout, m_items, parent);
}

Built VBox::build(QWidget *parent) const
{
    return boxOf(new QVBoxLayout, m_items, parent);
}

namespace {

QLayout *attachBox(const Built &built, QWidget *widget)
{
    built.layout->setContentsMargins(4, 4, 4, 4);
    // Takes the widget's only layout slot, so it must be free; Form::attachTo() can join an
    // existing box instead.
    widget->setLayout(built.layout);
    return built.layout;
}

} // namespace

QLayout *HBox::attachTo(QWidget *widget) const
{
    return attachBox(build(widget), widget);
}

QLayout *VBox::attachTo(QWidget *widget) const
{
    return attachBox(build(widget), widget);
}

Built Group::build(QWidget *parent) const
{
    auto *group = new QGroupBox(m_title, parent);
    if (m_name)
        group->setObjectName(QString::fromLatin1(m_name));
    // Built with the group as parent, so labels made from texts belong to it from the start.
    const Built inner = m_content.build(group);
    auto *box = new QVBoxLayout(group);
    add(box, inner);
    return {group};
}

Built Tabs::build(QWidget *parent) const
{
    auto *tabs = new QTabWidget(parent);
    if (m_name)
        tabs->setObjectName(QString::fromLatin1(m_name));
    for (const auto &[title, content] : m_pages) {
        auto *page = new QWidget;
        const Built built = content.build(page);
        auto *box = new QVBoxLayout(page);
        add(box, built);
        // A layout is pushed to the top of its page, while a single widget may fill it.
        if (!built.widget)
            box->addStretch(1);
        tabs->addTab(page, title);
    }
    // The stretch of 1 lets the tabs take spare room in an enclosing box; a Form does not read it.
    return {tabs, nullptr, 1};
}

namespace {

// Asks for its contents' whole room, so that the window grows to show them
// all; it scrolls once the window cannot grow (see growToContents).
class WholeScrollArea : public QScrollArea
{
public:
    using QScrollArea::QScrollArea;
    QSize minimumSizeHint() const override
    {
        // Once the property is set, the ordinary small minimum applies and the window can be
        // shorter than the contents.
        if (property(kMayScroll).toBool() || !widget())
            return QScrollArea::minimumSizeHint();
        const int frame = 2 * frameWidth();
        // Contents hinting 300 by 500 with a set minimum of 320 by 400 ask for 320 by 500, plus
        // the frame on both sides.
        return widget()->minimumSizeHint().expandedTo(widget()->minimumSize()) +
               QSize(frame, frame);
    }
    QSize sizeHint() const override { return minimumSizeHint().expandedTo(QSize(0, 0)); }
};

} // namespace

Built Scroll::build(QWidget *parent) const
{
    auto *area = new WholeScrollArea(parent);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    // A layout is wrapped in a holder, since a scroll area takes one widget; installing it there
    // moves the labels built under the area into the holder.
    area->setWidget(asWidget(m_content.build(area), area));
    return {area, nullptr, 1};
}

} // namespace layout
