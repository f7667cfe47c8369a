/*
 * Asks the plug-in over the process-wide messenger and turns each map of its reply into an adapter
 * record.
 */
#include "nicprobe/lib/nicprobe.h"

#include "toolkit/method_channel/host_messenger.h"
#include "toolkit/method_channel/qt/invoke_method.h"

QCoro::Task<QList<IpAdapterInfo>> Nicprobe::getIpAdapterInfo()
{
    const toolkit::ChannelValue reply =
        co_await toolkit::invokeMethod(&toolkit::HostMessenger::processWide(), "nicprobe", "getIpAdapterInfo");
    QList<IpAdapterInfo> adapters;
    // The plug-in answers null when an exception stopped it from building or sending its list.
    if (reply.isNull())
        co_return adapters;
    for (const toolkit::ChannelValue &item : reply.as<toolkit::ChannelList>())
        adapters.append(IpAdapterInfo::fromMap(item.as<toolkit::ChannelMap>()));
    co_return adapters;
}
