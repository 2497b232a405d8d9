#pragma once

#include "app/tfrmmodelo.h"
#include "platform/data/datasetmodel.h"

class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace platform {
class Query;
}

// A list narrowed by the beginning of the customer's name as the user types
// ("Digite o nome do cliente desejado:"), with its printouts on the grid's
// pop-up menu: the booklet and the collection letter are built on it.
class CustomerListWindow : public TfrmModelo
{
    Q_OBJECT

public:
    QLineEdit *Edit1 = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    QPushButton *btnSair = nullptr;

    // The list again with the typed text.
    void Edit1Change();

    struct Setup
    {
        const char *objectName;
        QString caption;
        QSize clientSize;
        const char *queryName;
        QString sql; // names :texto
        QList<platform::GridColumn> columns;
    };

protected:
    CustomerListWindow(QWidget *owner, const Setup &setup);
    platform::Query *list() const { return m_list; }
    QVBoxLayout *body() const { return m_body; }

private:
    platform::Query *m_list = nullptr;
    QVBoxLayout *m_body = nullptr;
};
