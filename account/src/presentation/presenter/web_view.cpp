/*
 * Keeps one WebViewFactory for the whole process in a function-local static, empty until
 * setWebViewFactory fills it.
 */
#include "account/src/presentation/presenter/web_view.h"

namespace vav_auth {

namespace {

WebViewFactory &factoryHolder()
{
    static WebViewFactory factory;
    return factory;
}

} // namespace

void setWebViewFactory(WebViewFactory factory)
{
    factoryHolder() = std::move(factory);
}

const WebViewFactory &webViewFactory()
{
    return factoryHolder();
}

} // namespace vav_auth
