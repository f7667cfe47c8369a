#pragma once

#include "app/models/api_response.h"

#include <stdexcept>

// Thrown by a page fetch whose call failed.
class PageFailed : public std::runtime_error
{
public:
    explicit PageFailed(APIErrorType type)
        : std::runtime_error("page not fetched")
        , m_type(type)
    {
    }
    APIErrorType errorType() const { return m_type; }

private:
    APIErrorType m_type;
};
