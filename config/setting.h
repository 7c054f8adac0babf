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
    // Whether the text is a value this setting can take as it stands: readable, and within
    // its range. What the user writes is checked with this where it enters.
    virtual bool Accepts(const char* text) const = 0;

    Type m_type;
    bool m_written = false;      // already written during the current save
    bool m_known = false;        // registered with a default at start-up
    bool m_perLanguage = false;  // may be overridden per syntax language
};

class StringSetting : public Setting
{
public:
    enum class Kind {
        Text,      // any text, or "null" for none
        Required,  // a text that is not blank: a font name, which the font code cannot do without
        Colour,    // "null" for the default colour, or "red,green,blue", each 0 to 255
    };

    explicit StringSetting(const char* value = nullptr, Kind kind = Kind::Text);
    int ToString(char* buffer, int size) const override;
    bool FromString(const char* text) override;
    bool Accepts(const char* text) const override;

    const char* Value() const { return m_value.get(); }  // null for none
    void SetValue(const char* value);
    Kind GetKind() const { return m_kind; }

private:
    std::unique_ptr<char[]> m_value;
    Kind m_kind;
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
    bool Accepts(const char* text) const override;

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
    bool Accepts(const char* text) const override;

    int m_value;
    int m_min;
    int m_max;
};
