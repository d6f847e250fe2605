/*
 * Looks the restaurant up by id in a copy of the list, clears its password after copying, and sets
 * the whole list back.
 */
#include "masterStore.h"

#include "dataProvider.h"

void storeMasterFields(const Master &from, const std::function<void(Master &to, const Master &from)> &copy)
{
    QList<Master> masters = DataProvider::instance()->masters();
    for (Master &m : masters) {
        if (m.id == from.id) {
            copy(m, from);
            m.password.clear();
            DataProvider::instance()->setMasters(masters);
            return;
        }
    }
}
