#pragma once
#include <string>

namespace com::zarvo::ads {

/// The value of one shown ad, as a network reports it.
class IAdValue {
public:
    virtual ~IAdValue() = default;
    virtual bool HasInfo() const = 0;
    virtual double AdValue() const = 0;
    virtual std::string AdCurrencyCode() const = 0;
    virtual std::string AdSourceName() const = 0;
};

}  // namespace com::zarvo::ads
