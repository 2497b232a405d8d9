#pragma once

#include <QDate>
#include <QLineEdit>

namespace platform {

// A date field with the mask "!99/99/0000;1;_": dd/mm/yyyy with its slashes;
// empty, its text reads "  /  /    ".
class DateEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit DateEdit(QWidget *parent = nullptr);
    // The text as typed, blanks included.
    QString typed() const { return displayText(); }
    void setDate(QDate date);
    // The date typed; throws platform::ConversionError when the text is none.
    QDate date() const;
    // A button inside the field drops down a calendar whose pick becomes the
    // field's date (the action is named after the field + "Calendario").
    void addCalendar();

Q_SIGNALS:
    // A day chosen in the drop-down calendar (not one typed).
    void datePicked(QDate day);

protected:
    // Coming into the field puts the cursor on its first blank, where the
    // next digit goes.
    void focusInEvent(QFocusEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // The cursor on the first blank (only when it stands beyond it).
    void toFirstBlank(bool onlyBeyond);
};

} // namespace platform
