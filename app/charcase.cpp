#include "app/charcase.h"

#include <QLineEdit>
#include <QValidator>

namespace {

// A validator may rewrite what is typed before the edit takes it, so the
// edit's signals and its data binding see the text already in its case.
class CaseValidator : public QValidator
{
public:
    CaseValidator(CharCase charCase, QObject *parent) : QValidator(parent), m_case(charCase) {}

    State validate(QString &input, int &) const override
    {
        input = m_case == CharCase::Upper ? input.toUpper() : input.toLower();
        return Acceptable;
    }

private:
    CharCase m_case;
};

} // namespace

void setCharCase(QLineEdit *edit, CharCase charCase)
{
    if (charCase == CharCase::Normal)
        return;
    edit->setValidator(new CaseValidator(charCase, edit));
}
