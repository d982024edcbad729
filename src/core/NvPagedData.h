#pragma once

#include <QtGlobal>

#include <utility>
#include <vector>

// One page of a paged list: the items, the page they are (counted from 1) and
// how many pages the server reports.
template <class Item>
struct NvPagedData {
    std::vector<Item> dataArray;
    quint64 currentPage = 0;
    quint64 pageCount = 0;

    // From a list model carrying "pageNumber", "pageCount" and "list". Taken
    // by value: a caller done with its model moves it in, and its list (a
    // page may hold thousands of items) moves with it.
    template <class ListModel>
    static NvPagedData fromListModel(ListModel model)
    {
        NvPagedData page;
        page.dataArray = std::move(model.list);
        page.currentPage = quint64(model.pageNumber);
        page.pageCount = quint64(model.pageCount);
        return page;
    }
};
