#pragma once

// Creatable classes of the registry tests, registered from the static initialisers of
// TestRegistrations.cpp (another translation unit than the tests).

namespace RegistryTest
{

class IShape
{
public:
    static const char* GetInterfaceId() { return "{5A0C3E1B-77D2-4c1e-9F21-0B6E5D2A9C41}"; }
    virtual int Corners() const = 0;
    virtual ~IShape() = default;
};

class IColoured
{
public:
    static const char* GetInterfaceId() { return "{0D3F9B62-1E44-4a7b-8C05-7A2E61F0B3D8}"; }
    virtual ~IColoured() = default;
};

class CSquare : public IShape, public IColoured
{
public:
    static const char* GetStaticClassId() { return "{A1B2C3D4-E5F6-4a7b-8C9D-0E1F2A3B4C5D}"; }
    int Corners() const override { return 4; }
    static int liveCount;
    CSquare() { ++liveCount; }
    ~CSquare() override { --liveCount; }
};

// Registered under its class id alone.
class CBuffer
{
public:
    static const char* GetStaticClassId() { return "{E39EF26D-BED5-40a7-8E3F-F563B4FC5C00}"; }
    virtual ~CBuffer() = default;
    int size = 7;
};

// Registered by the tests themselves, after load.
class CTriangle : public IShape
{
public:
    static const char* GetStaticClassId() { return "{7C4EE5B2-03D0-4d5c-A040-35E565535C11}"; }
    int Corners() const override { return 3; }
};

// Whether the static initialisers of TestRegistrations.cpp registered everything they asked for.
bool StaticRegistrationsSucceeded();

} // namespace RegistryTest
