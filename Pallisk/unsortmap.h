#ifndef UNSORTMAP_H
#define UNSORTMAP_H

#include <QList>
#include <QMap>

// A map that gives its keys back in the order they were first inserted: the
// docks lay their class sections out in that order, which is the order of
// the folders on disk or of the catalogue, not the keys' sort order.
//
// It owns none of its values (the docks' models stay children of the dock).
// Inserting a key that is present replaces its value and keeps its place,
// so a key is never listed twice.
template<typename Key, typename Value>
class UnsortMap
{
public:
    UnsortMap() = default;
    virtual ~UnsortMap() = default;

    void insert(const Key& key, const Value& value)
    {
        if (!m_map.contains(key))
            m_keys.append(key);
        m_map.insert(key, value);
    }

    // The value of the key; a default-constructed (null) value when absent.
    Value value(const Key& key) const { return m_map.value(key); }

    bool contains(const Key& key) const { return m_map.contains(key); }

    // The keys in insertion order.
    QList<Key> keys() const { return m_keys; }

    int count() const { return m_keys.count(); }
    bool isEmpty() const { return m_keys.isEmpty(); }

private:
    QMap<Key, Value> m_map;
    QList<Key> m_keys;
};

#endif // UNSORTMAP_H
