#pragma once

#include <memory>

// One named, typed setting. The text form is what the settings file holds.
class Setting
{
public:
    enum Type { String = 0, Float = 1, Int = 2 };

    explicit Setting(Type type)
        : m_type(type)
    {
    }
    virtual ~Setting() = default;
    Setting(const Setting&) = delete;
    Setting& operator=(const Setting&) = delete;

    // Writes the text form into `buffer` (at most size - 1 characters and a NUL); returns its
    // length.
    virtual int ToString(char* buffer, int size) const = 0;
    // False when the text was out of range (the value is then clamped).
    virtual bool FromString(const char* text) = 0;

    Type m_type;
    bool m_written = false;      // already written during the current save
    bool m_known = false;        // registered with a default at start-up
    bool m_perLanguage = false;  // may be overridden per syntax language
};

class StringSetting : public Setting
{
public:
    explicit StringSetting(const char* value = nullptr);
    int ToString(char* buffer, int size) const override;
    bool FromString(const char* text) override;

    const char* Value() const { return m_value.get(); }  // null for none
    void SetValue(const char* value);

private:
    std::unique_ptr<char[]> m_value;
};

class FloatSetting : public Setting
{
public:
    explicit FloatSetting(float value = 0.0f)
        : Setting(Float), m_value(value)
    {
    }
    int ToString(char* buffer, int size) const override;
    bool FromString(const char* text) override;

    float m_value;
};

class IntSetting : public Setting
{
public:
    IntSetting(int value, int minimum, int maximum)
        : Setting(Int), m_value(value), m_min(minimum), m_max(maximum)
    {
    }
    int ToString(char* buffer, int size) const override;
    bool FromString(const char* text) override;

    int m_value;
    int m_min;
    int m_max;
};
