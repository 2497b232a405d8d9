#pragma once

#include "app/tfrmmodelo.h"

#include <QList>

class QButtonGroup;
class QLabel;
class QPushButton;
class QTabWidget;
class QToolButton;

// The open titles that need attention: payables due today, overdue, due
// tomorrow and in two days, receivables due today and overdue, each page with
// its total. It only reads.
class TfrmTitulosEmAberto : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmTitulosEmAberto(QWidget *owner = nullptr);

    QLabel *Label2 = nullptr; // the caption of the page last shown
    QPushButton *SpeedButton1 = nullptr;
    // The pages; their tabs stand in two rows above them (tabButtons).
    QTabWidget *PageControl1 = nullptr;
    QList<QToolButton *> tabButtons;
    QList<QWidget *> TabSheets;
    QList<platform::DBGrid *> grids;
    QList<QLabel *> totals;
    QList<platform::Query *> lists;
    QList<platform::Query *> totalQueries;

    // Page 0 to 5: "TabSheet1Show" ... "TabSheet6Show".
    void TabSheetShow(int page);
    void TabSheetContextPopup(int page);
    void SpeedButton1Click();

private:
    void createControls();
    void layOut();
    void connectHandlers();
    void FormCreate();
    void reread(int page);
    void showTotal(int page);

    QButtonGroup *m_tabGroup = nullptr;
};
