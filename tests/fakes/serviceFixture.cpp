#include "serviceFixture.h"

#include "testSupport.h"

bool TestSupport::serve(FakeMainService &service)
{
    if (!service.start())
        return false;
    useBaseUrl(service.baseUrl());
    return true;
}

bool MainServiceFixture::start()
{
    m_service.reset();
    m_service = std::make_unique<FakeMainService>();
    return TestSupport::serve(*m_service);
}
