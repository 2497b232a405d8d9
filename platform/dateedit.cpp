#include "platform/dateedit.h"

#include "platform/numbers/clock.h"
#include "platform/numbers/datetime.h"

#include <QAction>
#include <QCalendarWidget>
#include <QStyle>
#include <QTimer>

namespace platform {

DateEdit::DateEdit(QWidget *parent) : QLineEdit(parent)
{
    // Qt's mask letters are the other way round: 0 optional, 9 required.
    // Every position is optional, so leaving the field always hands what was
    // typed to the one reading of a date (a year left out is the current
    // one), and a date that cannot be read is told rather than left behind
    // unread while the row keeps another.
    setInputMask(QStringLiteral("00/00/0000; "));
    setMaximumWidth(90);
    // Read, the field shows the whole date it stands for: what it shows is
    // what it stores. Connected first, so every later reader sees it whole.
    connect(this, &QLineEdit::editingFinished, this, [this] {
        const std::optional<QDate> read = TryStrToDate(typed());
        if (read && text() != DateToStr(*read))
            setText(DateToStr(*read));
    });
}

void DateEdit::setDate(QDate date)
{
    setText(DateToStr(date));
}

QDate DateEdit::date() const
{
    return StrToDate(typed());
}

void DateEdit::toFirstBlank(bool onlyBeyond)
{
    const qsizetype blank = displayText().indexOf(u' ');
    if (hasFocus() && blank >= 0 && !hasSelectedText() &&
        (!onlyBeyond || cursorPosition() > blank))
        setCursorPosition(int(blank));
}

void DateEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // After the click that brought the focus has placed the cursor.
    QTimer::singleShot(0, this, [this] { toFirstBlank(false); });
}

void DateEdit::mouseReleaseEvent(QMouseEvent *event)
{
    QLineEdit::mouseReleaseEvent(event);
    // A click past the blanks of a field that has the focus already: the
    // digits typed next go on from the first blank.
    toFirstBlank(true);
}

void DateEdit::addCalendar()
{
    setMaximumWidth(115); // room for the drop button
    QAction *drop = addAction(style()->standardIcon(QStyle::SP_ArrowDown),
                              QLineEdit::TrailingPosition);
    drop->setObjectName(objectName() + QStringLiteral("Calendario"));
    connect(drop, &QAction::triggered, this, [this] {
        auto *calendar = new QCalendarWidget(this);
        calendar->setObjectName(QStringLiteral("calendario"));
        calendar->setWindowFlags(Qt::Popup);
        calendar->setAttribute(Qt::WA_DeleteOnClose);
        const std::optional<QDate> shown = TryStrToDate(typed());
        calendar->setSelectedDate(shown ? *shown : Clock::today());
        const auto choose = [this, calendar](QDate day) {
            setDate(day);
            calendar->close();
            Q_EMIT datePicked(day);
        };
        connect(calendar, &QCalendarWidget::clicked, this, choose);
        connect(calendar, &QCalendarWidget::activated, this, choose);
        calendar->move(mapToGlobal(QPoint(0, height())));
        calendar->show();
    });
}

} // namespace platform
