// Growable array of copyable elements: storage grows to the largest of the request, twice the old capacity
// and 32, and is never shrunk.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#include "engine/core/types.h"

namespace lumora {

template <typename T>
class Vector {
public:
    Vector() = default;
    Vector(const Vector& other) {
        reserve(other.count_);
        for (u32 i = 0; i < other.count_; ++i)
            new (data_ + i) T(other.data_[i]);
        count_ = other.count_;
        end_ = data_ + count_;
    }
    Vector& operator=(const Vector& other) {
        if (this == &other)
            return *this;
        clear();
        reserve(other.count_);
        for (u32 i = 0; i < other.count_; ++i)
            new (data_ + i) T(other.data_[i]);
        count_ = other.count_;
        end_ = data_ + count_;
        return *this;
    }
    ~Vector() {
        clear();
        ::operator delete(data_);
    }

    u32 size() const { return count_; }
    bool empty() const { return count_ == 0; }
    u32 capacity() const { return capacity_; }

    T* begin() { return data_; }
    T* end() { return end_; }
    const T* begin() const { return data_; }
    const T* end() const { return end_; }
    T* data() { return data_; }
    const T* data() const { return data_; }

    // Index must be below size().
    T& operator[](u32 i) { return data_[i]; }
    const T& operator[](u32 i) const { return data_[i]; }
    T& back() { return data_[count_ - 1]; }
    const T& back() const { return data_[count_ - 1]; }

    // Ensures room for n elements: the new capacity is the largest of n, twice the old one and 32.
    void reserve(u32 n) {
        if (n <= capacity_)
            return;
        Relocate(GrownCapacity(n), nullptr);
    }

    // Appends a copy of value; value may be an element of this vector.
    void push_back(const T& value) {
        if (count_ + 1 > capacity_) {
            Relocate(GrownCapacity(count_ + 1), &value);
        } else {
            new (data_ + count_) T(value);
        }
        ++count_;
        end_ = data_ + count_;
    }

    // Removes [first, last): the tail moves down by assignment and the left-over copies at the end are
    // destroyed. Storage is kept.
    void erase(T* first, T* last) {
        if (first >= last)
            return;
        T* out = first;
        for (T* in = last; in != end_; ++in, ++out)
            *out = *in;
        for (T* p = out; p != end_; ++p)
            p->~T();
        count_ -= static_cast<u32>(last - first);
        end_ = data_ + count_;
    }

    // Exchanges the elements and storage of the two vectors; no element is copied.
    void swap(Vector& other) {
        std::swap(end_, other.end_);
        std::swap(capacity_, other.capacity_);
        std::swap(data_, other.data_);
        std::swap(count_, other.count_);
    }

    // Destroys every element; storage is kept.
    void clear() {
        for (u32 i = 0; i < count_; ++i)
            data_[i].~T();
        count_ = 0;
        end_ = data_;
    }

    // Sets the count to n; new elements are copies of fill (which may be an element of this vector), the
    // elements beyond a smaller n are destroyed.
    void resize(u32 n, const T& fill = T()) {
        if (n <= count_) {
            for (u32 i = n; i < count_; ++i)
                data_[i].~T();
        } else {
            if (n > capacity_) {
                if (Holds(&fill)) {
                    T copy(fill);
                    resize(n, copy);
                    return;
                }
                reserve(n);
            }
            std::uninitialized_fill(data_ + count_, data_ + n, fill);
        }
        count_ = n;
        end_ = data_ + count_;
    }

private:
    u32 GrownCapacity(u32 n) const {
        u64 grown = u64{capacity_} * 2;
        if (grown < n)
            grown = n;
        if (grown < 32)
            grown = 32;
        return grown > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<u32>(grown);
    }

    bool Holds(const T* p) const {
        auto at = reinterpret_cast<uintptr_t>(p);
        return at >= reinterpret_cast<uintptr_t>(data_) && at < reinterpret_cast<uintptr_t>(end_);
    }

    // Moves the elements into new storage of the given capacity (copy there, destroy here). When extra is
    // given, a copy of it is constructed at index count_ before the old storage is freed.
    void Relocate(u32 new_capacity, const T* extra) {
        T* fresh = static_cast<T*>(::operator new (sizeof(T) * size_t{new_capacity}));
        if (extra)
            new (fresh + count_) T(*extra);
        if constexpr (std::is_trivially_copyable_v<T>) {
            if (count_)
                memcpy(static_cast<void*>(fresh), data_, sizeof(T) * size_t{count_});
        } else {
            for (u32 i = 0; i < count_; ++i) {
                new (fresh + i) T(data_[i]);
                data_[i].~T();
            }
        }
        ::operator delete(data_);
        data_ = fresh;
        capacity_ = new_capacity;
        end_ = data_ + count_;
    }

    T* end_ = nullptr;  // always data_ + count_
    u32 capacity_ = 0;
    T* data_ = nullptr;  // null until something is reserved
    u32 count_ = 0;
};

}  // namespace lumora
