/*
 * Connects the find combo boxes for customer names and video titles to the catalogue's proposal
 * lists. Each box folds the text it compares with the catalogue dialect's case folding, so
 * narrowing matches the server's own comparison of names.
 */
#include "catalogue/FindProposals.h"

#include "catalogue/CatalogueStore.h"
#include "catalogue/CustomerStore.h"
#include "catalogue/VideoStore.h"
#include "core/controls/FindBoxes.h"
#include "core/database/SqlDialect.h"

namespace {

// The box narrows what the server found as the server compares names.
void FoldAsTheServer(TFindComboBox *box)
{
    box->FoldCase = [](const QString &text) { return CatalogueDialect().foldCase(text); };
}

} // namespace

void ProposeCustomerNames(TFindComboBox *box)
{
    FoldAsTheServer(box);
    box->OnPropose = [](const QString &typed) {
        QList<FindProposal> proposals;
        for (const CustomerProposal &p : CustomerNameProposals(typed))
            proposals.append({CustomerProposalText(p), p.number, p.name});
        return proposals;
    };
}

void ProposeVideoTitles(TFindComboBox *box)
{
    FoldAsTheServer(box);
    box->OnPropose = [](const QString &typed) {
        QList<FindProposal> proposals;
        for (const QString &title : VideoTitleProposals(typed))
            proposals.append({title, title, title});
        return proposals;
    };
}
