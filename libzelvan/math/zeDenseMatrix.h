// Heap-backed dense matrix and vector of any size.
#pragma once

#include "foundation/zeAbstract.h"

// A vector of size entries, zero-filled when sized. An index must lie in 0 to
// size - 1.
template <class T>
class zeDVector : public zeAbstract
{
public:
    explicit zeDVector(int size = 0);
    zeDVector(const zeDVector& other);
    zeDVector& operator=(const zeDVector& other);
    virtual ~zeDVector();

    // Resizes to size entries (0 for a negative size), all 0.
    void SetSize(int size);
    int GetSize() const { return m_iSize; }

    T* GetData() { return m_afData; }
    const T* GetData() const { return m_afData; }
    T& operator[](int i) { return m_afData[i]; }
    T operator[](int i) const { return m_afData[i]; }

protected:
    int m_iSize;
    T* m_afData;
};

// A matrix of rows x columns entries stored row by row, zero-filled when sized.
// m[r][c] and m(r, c) are entry (r, c); indexes must lie in range.
template <class T>
class zeDMatrix : public zeAbstract
{
public:
    zeDMatrix(int rows = 0, int columns = 0);
    zeDMatrix(const zeDMatrix& other);
    zeDMatrix& operator=(const zeDMatrix& other);
    virtual ~zeDMatrix();

    // Resizes to rows x columns entries, all 0. A size of 0 or less on either axis
    // leaves an empty matrix.
    void SetSize(int rows, int columns);
    int GetRows() const { return m_iRows; }
    int GetColumns() const { return m_iColumns; }
    int GetQuantity() const { return m_iQuantity; }

    T* operator[](int row) { return m_aafEntry[row]; }
    const T* operator[](int row) const { return m_aafEntry[row]; }
    T& operator()(int row, int column) { return m_aafEntry[row][column]; }
    T operator()(int row, int column) const { return m_aafEntry[row][column]; }

    // Releases the entries and the row table and leaves an empty matrix; a second
    // call finds nothing to release.
    void Deallocate();

protected:
    void Allocate(int rows, int columns);

    int m_iRows;
    int m_iColumns;
    int m_iQuantity;
    T* m_afData;    // m_iQuantity entries, row by row
    T** m_aafEntry; // m_iRows pointers to the start of each row in m_afData
};

template <class T>
zeDVector<T>::zeDVector(int size) : m_iSize(0), m_afData(nullptr)
{
    SetSize(size);
}

template <class T>
zeDVector<T>::zeDVector(const zeDVector& other) : zeAbstract(other), m_iSize(0), m_afData(nullptr)
{
    *this = other;
}

template <class T>
zeDVector<T>& zeDVector<T>::operator=(const zeDVector& other)
{
    if (this != &other)
    {
        SetSize(other.m_iSize);
        for (int i = 0; i < m_iSize; ++i)
            m_afData[i] = other.m_afData[i];
    }
    return *this;
}

template <class T>
zeDVector<T>::~zeDVector()
{
    if (m_afData)
        delete[] m_afData;
}

template <class T>
void zeDVector<T>::SetSize(int size)
{
    if (m_afData)
        delete[] m_afData;
    m_afData = nullptr;
    m_iSize = size > 0 ? size : 0;
    if (m_iSize > 0)
        m_afData = new T[m_iSize]();
}

template <class T>
zeDMatrix<T>::zeDMatrix(int rows, int columns)
    : m_iRows(0), m_iColumns(0), m_iQuantity(0), m_afData(nullptr), m_aafEntry(nullptr)
{
    Allocate(rows, columns);
}

template <class T>
zeDMatrix<T>::zeDMatrix(const zeDMatrix& other)
    : zeAbstract(other), m_iRows(0), m_iColumns(0), m_iQuantity(0), m_afData(nullptr),
      m_aafEntry(nullptr)
{
    *this = other;
}

template <class T>
zeDMatrix<T>& zeDMatrix<T>::operator=(const zeDMatrix& other)
{
    if (this != &other)
    {
        SetSize(other.m_iRows, other.m_iColumns);
        for (int i = 0; i < m_iQuantity; ++i)
            m_afData[i] = other.m_afData[i];
    }
    return *this;
}

template <class T>
zeDMatrix<T>::~zeDMatrix()
{
    Deallocate();
}

template <class T>
void zeDMatrix<T>::SetSize(int rows, int columns)
{
    Deallocate();
    Allocate(rows, columns);
}

template <class T>
void zeDMatrix<T>::Allocate(int rows, int columns)
{
    if (rows <= 0 || columns <= 0)
        return;
    m_iRows = rows;
    m_iColumns = columns;
    m_iQuantity = rows * columns;
    m_afData = new T[m_iQuantity]();
    m_aafEntry = new T*[m_iRows];
    for (int r = 0; r < m_iRows; ++r)
        m_aafEntry[r] = &m_afData[r * m_iColumns];
}

template <class T>
void zeDMatrix<T>::Deallocate()
{
    if (m_afData)
        delete[] m_afData;
    if (m_aafEntry)
        delete[] m_aafEntry;
    m_afData = nullptr;
    m_aafEntry = nullptr;
    m_iRows = 0;
    m_iColumns = 0;
    m_iQuantity = 0;
}

extern template class zeDVector<float>;
extern template class zeDVector<double>;
extern template class zeDMatrix<float>;
extern template class zeDMatrix<double>;
