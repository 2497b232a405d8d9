#pragma once

#include <QList>
#include <QString>

namespace platform {
class PrintJob;
}

namespace labels {

// One large label: the product it prices.
struct LargeLabel
{
    QString reference;
    QString description;
    QString unit;
    double price = 0;
};

// Two labels a row, six lines apart, eleven rows a page: the code line in
// expanded letters, then the description (expanded up to 26 letters, else in
// two lines at 12 cpi), each centred on its label.
void printLargeLabels(platform::PrintJob &job, const QList<LargeLabel> &labels);

// One small label: as collected (reference, pieces, kit value) and the
// product's gold index.
struct SmallLabel
{
    QString reference;
    QString pieces; // as stored
    double kitValue = 0;
    double goldIndex = 0;
};

enum class SmallLabelType { Index, Reais };

struct SmallLabelStyle
{
    SmallLabelType type = SmallLabelType::Index;
    bool thermal = false;
    double sellingIndex = 0; // the parameters' gold selling index, for Reais
    int year = 0;            // printed as two digits on thermal labels
};

// Five labels a row, four lines apart, in expanded letters.
void printSmallLabels(platform::PrintJob &job, const QList<SmallLabel> &labels,
                      const SmallLabelStyle &style);

} // namespace labels
