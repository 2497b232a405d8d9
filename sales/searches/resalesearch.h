#pragma once

#include "app/searchdialog.h"

// The setup shared by the order edit window's item searches: resale products
// whose description begins with the typed text, by description; `codeField`
// is the first column and the pick.
SearchDialog::Setup resaleItemSearch(const char *objectName, const QString &caption,
                                     const QString &codeField);
