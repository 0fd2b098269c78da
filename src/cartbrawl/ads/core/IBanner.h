#pragma once

/// A banner of some ad network. Declared outside any namespace, as the network layers
/// that implement it expect.
class IBanner {
public:
    virtual ~IBanner() = default;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};
